#pragma once

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class RigidBody;
class SphereCollider;
}  // namespace engine

namespace game {

struct inventoryItemStats;

// A protocol drop: rolls a lasting protocol when created (icon, level = difficulty, one main
// stat 1 or 2 by kind, five secondary stats 0 or 1, the tier prefix from how many are 1),
// comes to rest, is armed whenever no enemy is alive and no find's window is open, and on
// contact holds the player and opens the protocol window, whose confirm grants the protocol to
// the player's inventory.
class protocolDrop : public engine::Behaviour {
  public:
    // The pickup trigger.
    engine::Ref<engine::SphereCollider> col;
    // The player that touched the drop; empty until then.
    engine::Ref<engine::Object> player;
    // Present until the drop has come to rest.
    engine::Ref<engine::RigidBody> rb;
    std::shared_ptr<inventoryItemStats> loot;

    // A drop lies still only after this many seconds, so that it has begun to fall first.
    static constexpr float settleSeconds = 1.0f;

    // Disarms the trigger and rolls the protocol. Throws std::invalid_argument naming the
    // object when the trigger sphere or the body is missing.
    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onDestroy() override;

    // Rolls the protocol into `loot`.
    void randomize();

  private:
    float timer_ = 0.0f;
};

}  // namespace game
