/*
 * Looks up the map data for a difficulty and checks that an entry can be played to its end. The
 * checks run from the block templates to the waves and stop at the first problem, which refuse
 * turns into an exception naming the difficulty and the field.
 */
#include "game/run/map_spec.h"

#include <stdexcept>
#include <string>

#include "engine/scene/template.h"

namespace game {
namespace {

using templateList = std::vector<std::shared_ptr<const engine::Template>>;

[[noreturn]] void refuse(int32_t difficulty, const std::string& field, const std::string& problem) {
    throw std::invalid_argument("map data for difficulty " + std::to_string(difficulty) + ": " +
                                field + " " + problem);
}

// A missing element is refused even in a list that is not needed; needed only decides whether the
// list may be empty.
void checkTemplates(int32_t difficulty, const std::string& field, const templateList& list,
                    bool needed) {
    if (needed && list.empty()) refuse(difficulty, field, "is empty");
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) refuse(difficulty, field + "[" + std::to_string(i) + "]", "is missing");
    }
}

}  // namespace

void mapData::checkPlayable(int32_t difficulty) const {
    if (set.size() < 2)
        refuse(
            difficulty, "set",
            "has " + std::to_string(set.size()) + " pools; a level needs a start and an end block");
    checkTemplates(difficulty, "tiles.startingTiles", tiles.startingTiles, true);
    // With exactly two pools the level is a start and an end block, so no middle template is drawn
    // and the list may be empty.
    checkTemplates(difficulty, "tiles.midTiles", tiles.midTiles, set.size() > 2);
    checkTemplates(difficulty, "tiles.endTiles", tiles.endTiles, true);
    for (size_t k = 0; k < set.size(); ++k) {
        const enemyPool& pool = set[k];
        const std::string field = "set[" + std::to_string(k) + "]";
        if (pool.enemyCount < 0)
            refuse(difficulty, field + ".enemyCount", "is " + std::to_string(pool.enemyCount));
        if (pool.maxOnScene < 0)
            refuse(difficulty, field + ".maxOnScene", "is " + std::to_string(pool.maxOnScene));
        if (k == 0) {
            if (pool.enemyCount != 0)
                refuse(difficulty, field + ".enemyCount",
                       "is " + std::to_string(pool.enemyCount) +
                           "; the start block never spawns, so the exit would never open");
            // The start block has no wave, so its enemySets may be empty or hold missing
            // templates.
            continue;
        }
        checkTemplates(difficulty, field + ".enemySets", pool.enemySets, pool.enemyCount > 0);
        // Spawning needs fewer than maxOnScene enemies alive; at 0 even an empty scene does not
        // qualify.
        if (pool.enemyCount > 0 && pool.maxOnScene < 1)
            refuse(difficulty, field + ".maxOnScene",
                   "is " + std::to_string(pool.maxOnScene) + " with " +
                       std::to_string(pool.enemyCount) + " enemies to spawn; none would ever");
    }
}

const mapData& mapSpec::entryFor(int32_t difficulty) const {
    if (difficulty < 0)
        throw std::out_of_range("map data: no entry for the negative difficulty " +
                                std::to_string(difficulty));
    if (data.empty()) throw std::out_of_range("map data: the asset has no entries");
    const auto index = static_cast<size_t>(difficulty);
    // With 20 entries, difficulty 19 takes the last one and so does 25.
    return index < data.size() ? data[index] : data.back();
}

}  // namespace game
