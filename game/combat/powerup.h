#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace engine {
class Collider;
}

namespace game {

// A dropped powerup or health pack: the player picks it up by touching it; left alone it
// vanishes after a while.
class powerup : public engine::Behaviour {
  public:
    // Which 5-second powerups it gives.
    bool speedBuff = false;
    bool ROFBuff = false;
    bool damageBuff = false;
    bool armorBuff = false;
    bool DOTArmorBuff = false;
    bool healthPack = false;
    // Percent of the player's current health it heals.
    int32_t healPercent = 0;

    static constexpr float lyingSeconds = 15.0f;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
