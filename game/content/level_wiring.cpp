/*
 * Assembles a level in two stages. While the scene is being built, wireLevel adds the sun, the
 * generator, the camera and a link object that merely holds references. When that link starts, it
 * takes the player from the generator, gives its bullet emitters their hit behaviour and hands its
 * targeting the marker. The split exists because the player cannot be looked up at wiring time.
 */
#include "game/content/level_wiring.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/camera/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/particle_controller.h"
#include "game/combat/player_directory.h"
#include "game/combat/targeting.h"
#include "game/content/combat_camera.h"
#include "game/content/combat_stage.h"
#include "game/content/level_content.h"
#include "game/content/player_template.h"
#include "game/core/element.h"
#include "game/presentation/cinemachine_controller.h"
#include "game/run/spawn_manager.h"

namespace game {
namespace {

// Every bullet emitter of the player places an impact of its weapon and element where its
// particles land, with the player's impact effect.
void armPlayerBullets(engine::Object& player,
                      const std::shared_ptr<const engine::Template>& impact) {
    auto& directory = *player.getComponent<PlayerDirectory>();
    for (int32_t kind = 0; kind < static_cast<int32_t>(directory.WeaponList.size()); ++kind) {
        const auto& emitters = directory.WeaponList[static_cast<size_t>(kind)].bulletParticles;
        for (int32_t variant = 0; variant < static_cast<int32_t>(emitters.size()); ++variant) {
            // The behaviour goes on the emitter's own object, not on the player, so each emitter
            // carries the weapon and element of its own hits.
            auto& hits =
                emitters[static_cast<size_t>(variant)]->object().addComponent<particleController>();
            hits.weaponIndex = kind;
            // The element depends on weapon and variant together, the same two indices that locate
            // the emitter in the directory.
            hits.elementIndex = element::ofVariant(kind, variant);
            hits.impactParticle = directory.impactExplosion;
            hits.ImpactCollider = impact;
        }
    }
}

}  // namespace

void levelPlayerLink::start() {
    const std::string where = "levelPlayerLink on '" + object().name() + "': ";
    if (!generator || !impact || !targetMarker)
        throw std::logic_error(where + "the generator, impact or marker is missing");
    // Read here and not in wireLevel, which stores just the generator in the link.
    engine::Object* player = generator->player.get();
    if (!player) throw std::logic_error(where + "the level generator made no player");
    armPlayerBullets(*player, impact);
    player->getComponent<targeting>()->targetIndicator = targetMarker;
}

levelScene wireLevel(engine::Scene& scene, const levelContent& content) {
    const playerTemplate& shipped = playerTemplate::shipped();
    levelScene made;
    addSun(scene);

    // The shipped player lives for the process; the generator only borrows its recipes.
    const std::shared_ptr<const engine::Template> recipe(std::shared_ptr<void>{},
                                                         &shipped.recipe());
    // The aliasing constructor with an empty owner gives a non-null pointer that counts no
    // references and deletes nothing, so dropping the last copy leaves the process-wide template
    // alone.
    const std::shared_ptr<const engine::Template> pilot(std::shared_ptr<void>{},
                                                        &shipped.pilotRecipe());
    made.generator =
        content.world().addGenerator(scene, recipe, pilot).getComponent<spawnManager>();
    made.camera = &content.camera().addTo(scene);
    // Looked up by name, so this must follow the addTo call above that puts the camera into the
    // scene.
    made.mainCamera = scene.find(combatCamera::mainCameraName)->getComponent<engine::Camera>();

    // The three fields below must be set before the link starts, because start throws if one is
    // empty.
    auto& link = scene.createObject("LevelPlayerLink").addComponent<levelPlayerLink>();
    link.generator = made.generator;
    link.impact = content.impact();
    link.targetMarker = &addTargetMarker(scene);
    return made;
}

}  // namespace game
