/*
 * Binds each scene index to its builder, then gives SceneSystem the runtime's address, so the
 * runtime must outlive its use there.
 */
#include "game/content/game_scenes.h"

#include "engine/scene/runtime.h"
#include "game/core/scene_system.h"

namespace game {

void registerGameScenes(engine::Runtime& runtime) {
    runtime.registerScene(SceneSystem::startupIndex, buildStartupScene);
    runtime.registerScene(SceneSystem::mainIndex, buildMainMenuScene);
    runtime.registerScene(SceneSystem::levelIndex, buildLevelScene);
    SceneSystem::useRuntime(&runtime);
}

}  // namespace game
