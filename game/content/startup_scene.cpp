#include "engine/scene/scene.h"
#include "game/content/game_scenes.h"
#include "game/presentation/take_screenshot.h"
#include "game/run/init_store.h"

namespace game {

void buildStartupScene(engine::Scene& scene) {
    scene.createObject("InitStore").addComponent<initStore>();
    // Return saves a picture of twice the window's size; kept for the whole process.
    scene.createObject("Screenshots").addComponent<takeScreenshot>().quality = 2;
}

}  // namespace game
