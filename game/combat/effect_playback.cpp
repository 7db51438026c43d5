/*
 * Moves the emitter first and then starts the sound and the particles, so that both begin at the
 * new place; without a sound source only the particles play.
 */
#include "game/combat/effect_playback.h"

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/random.h"
#include "engine/scene/object.h"

namespace game {

void playEffectAt(engine::ParticleEmitter& emitter, engine::Vec3 position, engine::Random& random) {
    const auto yaw = static_cast<float>(random.range(0, 360));
    emitter.transform().setPositionAndRotation(position, engine::euler(0, yaw, 0));
    if (auto* sound = emitter.object().getComponent<engine::AudioSource>()) sound->play();
    emitter.play();
}

}  // namespace game
