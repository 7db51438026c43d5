#pragma once

#include <cstdint>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

namespace game {

class properties;
class impactCollider;

// The hit points of a combatant, beside its properties: direct hits after armor, burns after
// burn armor, heals, the health bars, and death. A dead player opens the game-over window; a
// dead enemy rolls its drops, leaves the living list, hands the target on and falls.
class health : public engine::Behaviour {
  public:
    engine::Ref<properties> propScript;
    engine::Ref<engine::Animator> anim;
    // The health the bars count as full.
    int32_t maxHealth = 0;

    // Seconds between two ticks of a burn.
    static constexpr float burnTickSeconds = 1.0f;
    // A dead enemy's object is removed this long after its death.
    static constexpr float corpseSeconds = 5.0f;
    // The target moves on this long after the targeted enemy died.
    static constexpr float rescanSeconds = 0.25f;

    void awake() override;
    void start() override;
    void update() override;

    // One direct hit: value - armor (never below 0) comes off the health.
    void applyDamage(int32_t value);
    // The death test with the current health.
    void checkHealth(int32_t value);
    // Heals percent of the current health, up to maxHealth.
    void heal(int32_t percent);
    // A burn: sec - statusResistance ticks of value - DOTArmor, one a second from now on; at
    // its end the victim may be hit again by the source impact.
    engine::Routine DOT(int32_t value, int32_t sec, engine::Ref<impactCollider> source);
    void applyDOT(int32_t damage, int32_t duration, impactCollider* origin);
    // Rolls a dying enemy's drops.
    void powerupSpawn();
    engine::Routine scanNewTarget();
    // The dead player stands up again with the sheet's full health.
    void revivePlayer();

    // Whether this is the player's health (the player carries playerProperties).
    bool isPlayer() const;

  private:
    void die();
    void enemyDeath();
    void showEnemyBar() const;
};

}  // namespace game
