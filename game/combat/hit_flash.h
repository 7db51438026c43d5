#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// A short white glow over a combatant's whole model when it is hit, so every hit reads at a
// glance; a new hit restarts it.
class hitFlash : public engine::Behaviour {
  public:
    static constexpr float seconds = 0.12f;
    engine::Vec3 glow{0.9f, 0.9f, 0.9f};

    void flash();
    bool flashing() const { return flashing_; }

    void onDisable() override;

  private:
    engine::Routine fade();
    void restore();

    std::vector<engine::Ref<engine::MeshRenderer>> parts_;
    std::vector<engine::Vec3> own_;
    bool flashing_ = false;
};

}  // namespace game
