#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/run/map_spec_randomizer.h"

namespace engine {
class Template;
}

namespace game {

struct mapSpec;
class mapBlockTemplates;

// The enemy template of a name, or nullptr when there is none of that name.
using enemyTemplateLookup =
    std::function<std::shared_ptr<const engine::Template>(std::string_view name)>;

// The map data asset and the randomizer's ranges and enemy groups, read from
// assets/level/map_spec.json. Blocks and enemies are named; named tile sets ("tileSets") are
// shared by entries and ranges.
struct mapSpecData {
    std::shared_ptr<mapSpec> spec;
    std::vector<levelMap> ranges;
    std::vector<enemyMap> enemyGroups;

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed,
    // a name is unknown, an entry cannot be played, or a block cannot serve where a tile set
    // puts it (a start block without a start location, exit place or trigger; a middle block
    // without an exit place or trigger; an end block without an exit or with a trigger; a
    // block whose wave has enemies but no spawn point).
    static mapSpecData load(const std::filesystem::path& file, const mapBlockTemplates& blocks,
                            const enemyTemplateLookup& enemies);
};

}  // namespace game
