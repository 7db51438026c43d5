#pragma once

#include <array>
#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/weapon_loadout.h"

namespace engine {
class ParticleEmitter;
class Template;
}  // namespace engine

namespace game {

// The player object's designer-set resources: the two weapon kinds and the effect emitters
// and knockback template that it hands to the player's combatant record when created.
class PlayerDirectory : public engine::Behaviour {
  public:
    // Index 0 the primary weapon kind, 1 the secondary.
    std::array<weaponLoadout, 2> WeaponList;
    engine::Ref<engine::ParticleEmitter> fireExplosion;
    engine::Ref<engine::ParticleEmitter> impactFire;
    engine::Ref<engine::ParticleEmitter> strikeLightning;
    engine::Ref<engine::ParticleEmitter> BigExplosion;
    engine::Ref<engine::ParticleEmitter> impactExplosion;
    engine::Ref<engine::ParticleEmitter> novaLightning;
    engine::Ref<engine::ParticleEmitter> novaRingGreen;
    engine::Ref<engine::ParticleEmitter> novaBlueBullet;
    engine::Ref<engine::ParticleEmitter> novaPurpleBall;
    engine::Ref<engine::ParticleEmitter> novaFireBall;
    engine::Ref<engine::ParticleEmitter> novaGreenBall;
    std::shared_ptr<const engine::Template> knockbackObj;

    // Copies the emitters and the template into the combatant record of the same object;
    // throws std::logic_error naming the object when it has none.
    void awake() override;
};

}  // namespace game
