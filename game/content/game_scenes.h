#pragma once

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace game {

// Registers the game's three scenes by build index (0 start-up, 1 main menu, 2 level) and
// makes the runtime the one the run state acts on. Load scene 0 to start the game.
void registerGameScenes(engine::Runtime& runtime);

// Scene 0: the start-up object (initStore).
void buildStartupScene(engine::Scene& scene);
// Scene 1: the account controller, the sign-in panel, the level cards and the store.
void buildMainMenuScene(engine::Scene& scene);
// Scene 2: the level scene; each subsystem adds the objects it publishes in the registry.
void buildLevelScene(engine::Scene& scene);

}  // namespace game
