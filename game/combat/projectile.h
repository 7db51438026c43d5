#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "game/combat/throwable_arming.h"

namespace engine {
class Collider;
class Template;
}  // namespace engine

namespace game {

// A thrown object: it spins while it flies, lights its fuse at the first contact with anything
// but its thrower, and when the fuse has burnt down becomes an impact of its thrower's weapon.
class projectile : public throwableArming {
  public:
    int32_t elementIndex = 0;
    std::shared_ptr<const engine::Template> impactObj;
    engine::Ref<properties> Owner;
    int32_t weaponIndex = 0;
    // Fuse length in seconds.
    float detonationTime = 1.0f;
    // Spin in degrees per frame about each axis.
    engine::Vec3 rot{0.0f};
    bool startFuse = false;

    void init(properties* owner, int32_t index) override;
    void update() override;
    // Lights the fuse for good at the first collider that is not the thrower's.
    void onTriggerEnter(engine::Collider& other) override;

  private:
    void detonate();
};

}  // namespace game
