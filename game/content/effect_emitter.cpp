/*
 * Turns an emitterDesign into a child object that carries a particle emitter and an audio source
 * for the design's clip. The colour comes from the caller, so one design can serve several
 * colours.
 */
#include "game/content/effect_emitter.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/scene/object.h"

namespace game {

engine::ParticleEmitter& addEffectEmitter(engine::Object& parent, const std::string& name,
                                          const playerData::emitterDesign& design,
                                          engine::Vec4 colour) {
    engine::Object& holder = parent.createChild(name);
    auto& emitter = holder.addComponent<engine::ParticleEmitter>();
    emitter.setDuration(design.duration);
    emitter.startLifetime = design.lifetime;
    emitter.startSpeed = design.speed;
    emitter.startSize = design.size;
    emitter.startColor = colour;
    emitter.rateOverTime = design.rate;
    // A burst count of 0 or less adds no burst and leaves the emitter's list as it was created.
    if (design.burst > 0) emitter.bursts = {{0.0f, design.burst}};
    emitter.coneAngle = design.coneAngle;
    emitter.maxParticles = design.maxParticles;
    emitter.collides = design.collides;
    holder.addComponent<engine::AudioSource>(design.clip);
    return emitter;
}

}  // namespace game
