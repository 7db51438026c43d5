#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// What every scene with a fight around the player shows besides the fight itself.

// The sun: a directional light from above and to the side.
engine::Object& addSun(engine::Scene& scene);

// The marker shown on the locked enemy: a flat ring under its feet, parked out of sight until
// targeting moves it. Hand it to the player's targeting as its indicator.
engine::Object& addTargetMarker(engine::Scene& scene);

}  // namespace game
