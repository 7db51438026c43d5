#include "game/content/level_wiring.h"

#include <memory>
#include <stdexcept>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/targeting.h"
#include "game/content/combat_stage.h"
#include "game/content/level_camera.h"
#include "game/content/level_world.h"
#include "game/content/player_data.h"
#include "game/content/player_template.h"
#include "game/run/spawn_manager.h"

namespace game {

levelScene wireLevel(engine::Scene& scene, engine::Object& touchControls,
                     const levelWorld& world) {
    engine::Transform* attack = touchControls.transform().find("AttackButton");
    if (!attack) {
        throw std::invalid_argument("touch controls '" + touchControls.name() +
                                    "' have no AttackButton");
    }
    const playerTemplate& shipped = playerTemplate::shipped();
    levelScene made;
    addSun(scene);
    made.hud = buildHudPieces(scene, shipped.data().elementColours);
    addFireButtonFill(touchControls, attack->object());

    // The shipped player lives for the process; the generator only borrows its recipe. No
    // automatic pilot exists yet, so the first tutorial level is played by hand as well.
    const std::shared_ptr<const engine::Template> recipe(std::shared_ptr<void>{},
                                                         &shipped.recipe());
    engine::Object& generatorObject = world.addGenerator(scene, recipe, recipe);
    made.generator = generatorObject.getComponent<spawnManager>();
    engine::Object& player = *made.generator->player;
    made.player = &player;
    connectPlayerToHud(player, made.hud);
    player.getComponent<targeting>()->targetIndicator = &addTargetMarker(scene);
    made.camera = &addLevelCamera(scene, player, levelCameraView{});
    return made;
}

}  // namespace game
