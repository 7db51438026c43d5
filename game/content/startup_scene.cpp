#include "engine/scene/scene.h"
#include "game/content/game_scenes.h"
#include "game/run/init_store.h"

namespace game {

void buildStartupScene(engine::Scene& scene) {
    scene.createObject("InitStore").addComponent<initStore>();
}

}  // namespace game
