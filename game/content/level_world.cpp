/*
 * Loads the map blocks and map data once and stamps out scene objects that use them. The generator
 * and the randomizer receive the same map_.spec, which is how values filled in one scene reach a
 * level built later.
 */
#include "game/content/level_world.h"

#include "engine/scene/scene.h"
#include "game/run/map_spec_randomizer.h"
#include "game/run/spawn_manager.h"

namespace game {

// The blocks are loaded first because the map data is read against them; this relies on blocks_
// being declared before map_ in the class.
levelWorld::levelWorld(const std::filesystem::path& blocksFile,
                       const std::filesystem::path& mapFile, const enemyTemplateLookup& enemies)
    : blocks_(mapBlockDesigns::load(blocksFile)),
      map_(mapSpecData::load(mapFile, blocks_, enemies)) {}

engine::Object& levelWorld::addGenerator(engine::Scene& scene,
                                         std::shared_ptr<const engine::Template> player,
                                         std::shared_ptr<const engine::Template> pilot) const {
    engine::Object& made = scene.createObject("LevelGenerator");
    // Inactive while its designer values are set: the generator builds the level when created.
    made.setActive(false);
    auto& generator = made.addComponent<spawnManager>();
    generator.MapData = map_.spec;
    generator.playerObj = std::move(player);
    generator.playerAIObj = std::move(pilot);
    // Activation starts the build, so a value assigned after this line would come too late for it.
    made.setActive(true);
    return made;
}

engine::Object& levelWorld::addRandomizer(engine::Scene& scene) const {
    engine::Object& made = scene.createObject("MapSpecRandomizer");
    auto& randomizer = made.addComponent<MapSpecRandomizer>();
    randomizer.mapspec = map_.spec;
    randomizer.enemy = map_.enemyGroups;
    randomizer.data = map_.ranges;
    return made;
}

}  // namespace game
