#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The level scene's game-over window: a canvas above the level's screens holding "GameOver"
// (the gameOver behaviour) with its "Subtitle", "Counter", the paid "Revive" button over its
// "ReviveShadow", and "ReviveVideo", the rewarded-video revive. Hidden until the player dies;
// returns the window.
engine::Object& buildGameOverWindow(engine::Scene& scene);

}  // namespace game
