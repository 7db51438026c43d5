#pragma once

#include "engine/math/math.h"

namespace engine {
class ParticleEmitter;
class Random;
}  // namespace engine

namespace game {

// Moves a hit effect emitter to `position`, turns it to a random whole number of degrees about
// the vertical axis, and plays its sound (a sound source on its object) and itself.
void playEffectAt(engine::ParticleEmitter& emitter, engine::Vec3 position, engine::Random& random);

}  // namespace game
