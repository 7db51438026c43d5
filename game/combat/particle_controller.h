#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particles/particle_emitter.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class AudioSource;
class Template;
}  // namespace engine

namespace game {

// On a damaging emitter (a weapon's bullets, an enemy's shots, a nova that hurts): where one of
// its particles hits something, an impact of the emitter owner's weapon is armed there, the
// impact effect plays, and an enemy struck by knockback bullets is pushed away.
class particleController : public engine::Behaviour {
  public:
    // Which of the owner's two weapons the particles belong to.
    int32_t weaponIndex = 0;
    int32_t elementIndex = 0;
    bool isChainEffect = false;
    // Played at each collision point.
    engine::Ref<engine::ParticleEmitter> impactParticle;
    std::shared_ptr<const engine::Template> ImpactCollider;
    // This object's own emitter and the sound of impactParticle, taken when it starts.
    engine::Ref<engine::ParticleEmitter> projectileParticle;
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
    engine::Ref<engine::AudioSource> sfx;

    // Throws std::logic_error naming the object when the emitter, the impact effect or the
    // impact template is missing.
    void start() override;
    void onParticleCollision(engine::Object& other) override;
};

}  // namespace game
