/*
 * Rewrites ranges of the shared map data with block templates and random waves. Everything is
 * validated before the first write, because the data outlives this object and a failure halfway
 * would leave it partly changed. Each range then gets one main enemy group, which all its waves
 * draw from, plus a second group drawn per wave. Ranges are filled in list order, so where two
 * overlap the later one wins.
 */
#include "game/run/map_spec_randomizer.h"

#include <span>
#include <stdexcept>
#include <string>

#include "engine/platform/random.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "game/run/map_spec.h"

namespace game {
namespace {

using templateRef = std::shared_ptr<const engine::Template>;

templateRef pickFrom(engine::Random& random, const std::vector<templateRef>& list) {
    return random.pick(std::span<const templateRef>(list));
}

}  // namespace

void MapSpecRandomizer::start() {
    // Without ranges there is nothing to fill, so mapspec and the enemy groups may stay unset.
    if (data.empty()) return;
    checkData();
    for (const levelMap& range : data)
        fill(range);
}

void MapSpecRandomizer::checkData() const {
    const std::string where = "MapSpecRandomizer on '" + object().name() + "': ";
    auto refuse = [&where](const std::string& field, const std::string& problem) {
        throw std::invalid_argument(where + field + " " + problem);
    };
    if (!mapspec) refuse("mapspec", "is missing");
    if (enemy.size() != static_cast<size_t>(groupCount))
        refuse("enemy", "has " + std::to_string(enemy.size()) + " groups, not " +
                            std::to_string(groupCount));
    for (size_t g = 0; g < enemy.size(); ++g) {
        const std::string field = "enemy[" + std::to_string(g) + "].element";
        if (enemy[g].element.empty()) refuse(field, "is empty");
        for (const templateRef& made : enemy[g].element)
            if (!made) refuse(field, "holds a missing template");
    }
    const auto entries = static_cast<int64_t>(mapspec->data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const levelMap& range = data[i];
        const std::string field = "data[" + std::to_string(i) + "]";
        // An empty or reversed range fills nothing, so its indices and tiles are not checked.
        if (range.endIndex <= range.startIndex) continue;
        if (range.startIndex < 0)
            refuse(field + ".startIndex", "is " + std::to_string(range.startIndex));
        if (range.endIndex > entries)
            refuse(field + ".endIndex", "is " + std::to_string(range.endIndex) + ", beyond the " +
                                            std::to_string(entries) + " entries of the map data");
        for (const auto& [name, tiles] :
             {std::pair{"startTiles", &range.startTiles}, std::pair{"midTiles", &range.midTiles},
              std::pair{"endTiles", &range.endTiles}}) {
            if (tiles->empty()) refuse(field + "." + name, "is empty");
            for (const templateRef& made : *tiles)
                if (!made) refuse(field + "." + name, "holds a missing template");
        }
        for (int32_t j = range.startIndex; j < range.endIndex; ++j) {
            const size_t pools = mapspec->data[static_cast<size_t>(j)].set.size();
            // Pools 1 to 3 are written by index, so an entry with 3 pools is refused and one with
            // 4 passes.
            if (pools <= static_cast<size_t>(lastPool))
                refuse(field, "fills map data entry " + std::to_string(j) + ", which has " +
                                  std::to_string(pools) + " pools; it needs at least " +
                                  std::to_string(lastPool + 1));
        }
    }
}

void MapSpecRandomizer::fill(const levelMap& range) {
    engine::Random& random = runtime().random();
    const int32_t mainGroup = random.range(0, groupCount);
    // c counts the entries of the range from 1: a range from 10 to 13 fills entries 10, 11 and 12
    // with c at 1, 2 and 3.
    for (int32_t c = 1; range.startIndex + c - 1 < range.endIndex; ++c) {
        mapData& entry = mapspec->data[static_cast<size_t>(range.startIndex + c - 1)];
        entry.tiles.startingTiles = range.startTiles;
        entry.tiles.midTiles = range.midTiles;
        entry.tiles.endTiles = range.endTiles;
        for (int32_t p = firstPool; p <= lastPool; ++p) {
            enemyPool& pool = entry.set[static_cast<size_t>(p)];
            // Integer division adds one enemy every three entries: c = 1 gives 3 enemies with a
            // maxOnScene of 3, c = 5 gives 5 with 4, and c = 20 gives 10 with 9.
            pool.enemyCount = (c + 10) / 3;
            pool.maxOnScene = c / 3 + 3;
            templateRef first = pickFrom(random, enemy[static_cast<size_t>(mainGroup)].element);
            // This draw may return the main group again, and even the same template, so a wave can
            // consist of a single kind.
            const int32_t otherGroup = random.range(0, groupCount);
            templateRef second = pickFrom(random, enemy[static_cast<size_t>(otherGroup)].element);
            pool.enemySets = {std::move(first), std::move(second)};
        }
    }
}

}  // namespace game
