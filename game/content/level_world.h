#pragma once

#include <filesystem>
#include <memory>

#include "game/content/map_block_templates.h"
#include "game/content/map_spec_data.h"

namespace engine {
class Object;
class Scene;
class Template;
}  // namespace engine

namespace game {

// The designer data of the level's world, read once for the process: the map block templates
// and the map data asset with the randomizer's ranges and enemy groups. Every level scene
// shares the one asset, so what the randomizer fills persists until the process ends.
class levelWorld {
  public:
    // Throws ContentError naming the file and the field, as the two readers do.
    levelWorld(const std::filesystem::path& blocksFile, const std::filesystem::path& mapFile,
               const enemyTemplateLookup& enemies);

    const mapBlockTemplates& blocks() const { return blocks_; }
    const mapSpecData& map() const { return map_; }

    // The level generator of the level scene: an object "LevelGenerator" whose spawnManager
    // makes the player from `player`, or from `pilot` below difficulty 1.
    engine::Object& addGenerator(engine::Scene& scene,
                                 std::shared_ptr<const engine::Template> player,
                                 std::shared_ptr<const engine::Template> pilot) const;
    // An object "MapSpecRandomizer" that refills the asset's ranges when it starts; it belongs
    // in a scene loaded before the levels it changes.
    engine::Object& addRandomizer(engine::Scene& scene) const;

  private:
    mapBlockTemplates blocks_;
    mapSpecData map_;
};

}  // namespace game
