/*
 * Reads the level's map description from JSON and resolves the block and enemy names it meets into
 * object templates. `load` drives it: entries come first, each pairing a tile set with its enemy
 * pools, then the randomizer's enemy groups and ranges. A tile set is read and checked the first
 * time an entry or range names it, and later uses share that result through a map local to the
 * call. Block designs serve only for the checks, while the templates are what the returned data
 * keeps. The first problem found ends the load with an error.
 */
#include "game/content/map_spec_data.h"

#include <map>
#include <stdexcept>
#include <string>

#include "game/content/content_file.h"
#include "game/content/map_block_templates.h"
#include "game/run/map_spec.h"

namespace game {
namespace {

using templateRef = std::shared_ptr<const engine::Template>;
using block = mapBlockDesigns::block;

// The place a block takes in a tile set, which decides what its design must carry.
enum class role { start, middle, end };

// Why a block cannot serve in this role, or empty when it can.
std::string unfitFor(role r, const block& b) {
    // Only the first problem is returned. The words complete the sentence in `readTiles`, as in
    // "names block 'hall', which has no exitPos", so a new one must read on from "which".
    switch (r) {
        case role::start:
            if (!b.startLocation) return "has no startLocation";
            if (!b.exitPos) return "has no exitPos";
            if (!b.trigger) return "has no trigger, so the first wave could never start";
            return "";
        case role::middle:
            if (!b.exitPos) return "has no exitPos";
            if (!b.trigger) return "has no trigger, so the next wave could never start";
            return "";
        case role::end:
            if (!b.exit) return "has no exit";
            if (b.trigger) return "has a trigger, but no wave follows the end block";
            return "";
    }
    return "";
}

// One tile set seen two ways: the designs, kept for checks such as whether a block has spawners,
// and the templates that go into the map data. Entry i of `start` and entry i of
// `tiles.startingTiles` are the same block, and likewise for the other two roles.
struct tileSet {
    std::vector<const block*> start, middle, end;
    mapTiles tiles;
};

// Returns the designs and appends their templates to `into`, both in the order of the file. A name
// listed twice is kept twice.
std::vector<const block*> readTiles(const ContentNode& set, std::string_view key, role r,
                                    const mapBlockTemplates& blocks,
                                    std::vector<templateRef>& into) {
    std::vector<const block*> designs;
    const std::vector<std::string> names = set.texts(key);
    if (names.empty()) set.fail(key, "is empty");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
        const block* design = blocks.designs().find(names[i]);
        if (!design) set.fail(field, "names the unknown block '" + names[i] + "'");
        if (const std::string problem = unfitFor(r, *design); !problem.empty())
            set.fail(field, "names block '" + names[i] + "', which " + problem);
        designs.push_back(design);
        // Not null here: the catalogue builds one template for each design, and the design was
        // just found.
        into.push_back(blocks.find(names[i]));
    }
    return designs;
}

tileSet readTileSet(const ContentNode& node, const mapBlockTemplates& blocks) {
    tileSet made;
    made.start = readTiles(node, "startingTiles", role::start, blocks, made.tiles.startingTiles);
    made.middle = readTiles(node, "midTiles", role::middle, blocks, made.tiles.midTiles);
    made.end = readTiles(node, "endTiles", role::end, blocks, made.tiles.endTiles);
    return made;
}

// The returned reference stays good while further sets are read, because a std::map does not move
// its elements on insertion. A set that nothing names is never read, so its mistakes go
// unreported.
const tileSet& namedTileSet(const ContentNode& node, std::string_view key,
                            const ContentNode& tileSets,
                            std::map<std::string, tileSet, std::less<>>& read,
                            const mapBlockTemplates& blocks) {
    const std::string name = node.text(key);
    if (const auto found = read.find(name); found != read.end()) return found->second;
    if (!tileSets.has(name)) node.fail(key, "names the unknown tile set '" + name + "'");
    return read.emplace(name, readTileSet(tileSets.object(name), blocks)).first->second;
}

// An empty list passes here, unlike in `readTiles`; an unknown name fails with its index, such as
// "enemySets[1]".
std::vector<templateRef> readEnemies(const ContentNode& node, std::string_view key,
                                     const enemyTemplateLookup& enemies) {
    std::vector<templateRef> made;
    const std::vector<std::string> names = node.texts(key);
    for (size_t i = 0; i < names.size(); ++i) {
        templateRef found = enemies(names[i]);
        if (!found)
            node.fail(std::string(key) + "[" + std::to_string(i) + "]",
                      "names the unknown enemy '" + names[i] + "'");
        made.push_back(std::move(found));
    }
    return made;
}

// The blocks that can be placed where pool k of n pools spawns.
const std::vector<const block*>& blocksAt(size_t k, size_t n, const tileSet& tiles) {
    // The first pool is tested before the last, so a lone pool (k = 0, n = 1) gets the start
    // blocks. With n = 4, pool 0 gets start, 1 and 2 middle, and 3 end.
    if (k == 0) return tiles.start;
    return k + 1 == n ? tiles.end : tiles.middle;
}

mapData readEntry(const ContentNode& node, int32_t difficulty, const tileSet& tiles,
                  const enemyTemplateLookup& enemies) {
    mapData entry;
    entry.tiles = tiles.tiles;
    const std::vector<ContentNode> pools = node.objects("set");
    for (size_t k = 0; k < pools.size(); ++k) {
        const ContentNode& p = pools[k];
        enemyPool pool{p.integer("enemyCount", 0, 10000), p.integer("maxOnScene", 0, 10000),
                       readEnemies(p, "enemySets", enemies)};
        // A pool without enemies may fall on a block without spawners. Otherwise every candidate
        // block needs one, whichever of them gets placed.
        if (pool.enemyCount > 0) {
            for (const block* b : blocksAt(k, pools.size(), tiles)) {
                if (b->spawners.empty())
                    p.fail("enemyCount", "is " + std::to_string(pool.enemyCount) + ", but block '" +
                                             b->name + "' placed there has no spawners");
            }
        }
        entry.set.push_back(std::move(pool));
    }
    // The exception from this check knows nothing of the file, so it is rethrown with the entry's
    // place in front.
    try {
        entry.checkPlayable(difficulty);
    } catch (const std::invalid_argument& e) {
        throw ContentError(node.where() + ": " + e.what());
    }
    return entry;
}

enemyMap readGroup(const ContentNode& node, const enemyTemplateLookup& enemies) {
    return enemyMap{readEnemies(node, "element", enemies)};
}

}  // namespace

std::filesystem::path mapSpecData::defaultFile() {
    return assetsDirectory() / "level" / "map_spec.json";
}

mapSpecData mapSpecData::load(const std::filesystem::path& file, const mapBlockTemplates& blocks,
                              const enemyTemplateLookup& enemies) {
    const ContentNode root = loadContentFile(file);
    const ContentNode tileSets = root.object("tileSets");
    std::map<std::string, tileSet, std::less<>> read;
    mapSpecData made;
    made.spec = std::make_shared<mapSpec>();
    const std::vector<ContentNode> entries = root.objects("data", 1);
    for (size_t d = 0; d < entries.size(); ++d) {
        const tileSet& tiles = namedTileSet(entries[d], "tiles", tileSets, read, blocks);
        // An entry's position in "data" is its difficulty, counted from 0, so reordering the file
        // changes difficulties.
        made.spec->data.push_back(readEntry(entries[d], static_cast<int32_t>(d), tiles, enemies));
    }
    const ContentNode randomizer = root.object("randomizer");
    for (const ContentNode& group : randomizer.objects("enemy"))
        made.enemyGroups.push_back(readGroup(group, enemies));
    for (const ContentNode& range : randomizer.objects("data")) {
        const tileSet& tiles = namedTileSet(range, "tiles", tileSets, read, blocks);
        // Every wave the randomizer fills has enemies.
        for (const auto* placed : {&tiles.middle, &tiles.end}) {
            for (const block* b : *placed) {
                // Reported against the range and not the tile set, since the same set may serve an
                // entry whose pools there have no enemies.
                if (b->spawners.empty())
                    range.fail("tiles", "puts block '" + b->name +
                                            "', which has no spawners, where waves spawn");
            }
        }
        made.ranges.push_back(levelMap{range.integer("startIndex", 0), range.integer("endIndex", 0),
                                       tiles.tiles.startingTiles, tiles.tiles.midTiles,
                                       tiles.tiles.endTiles});
    }
    return made;
}

}  // namespace game
