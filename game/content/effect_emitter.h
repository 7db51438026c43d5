#pragma once

#include <string>

#include "game/content/player_data.h"

namespace engine {
class Object;
class ParticleEmitter;
}  // namespace engine

namespace game {

// Adds a child named `name` under `parent` carrying a particle emitter made to `design` (with
// its colour replaced by `colour`) and the sound source that plays with it. Returns the emitter.
engine::ParticleEmitter& addEffectEmitter(engine::Object& parent, const std::string& name,
                                          const playerData::emitterDesign& design,
                                          engine::Vec4 colour);

}  // namespace game
