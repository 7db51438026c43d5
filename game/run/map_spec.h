#pragma once
// The map data asset: for each difficulty, the block templates a level is assembled from and
// the wave of every block. One asset is shared by every scene that refers to it and lives for
// the whole process, so changes made at run time (the randomizer) persist until it ends.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace game {

// The block templates to draw the start, middle and end blocks from.
struct mapTiles {
    std::vector<std::shared_ptr<const engine::Template>> startingTiles;
    std::vector<std::shared_ptr<const engine::Template>> midTiles;
    std::vector<std::shared_ptr<const engine::Template>> endTiles;
};

// The wave of one block.
struct enemyPool {
    // Enemies this block's wave spawns.
    int32_t enemyCount = 0;
    // The wave spawns only while fewer enemies than this are alive.
    int32_t maxOnScene = 0;
    // Each spawn picks one of them at random.
    std::vector<std::shared_ptr<const engine::Template>> enemySets;
};

// Every level played at one difficulty.
struct mapData {
    mapTiles tiles;
    // One pool per block in placement order: 0 the start block, then the middle blocks, the
    // last the end block. Its length is the number of blocks.
    std::vector<enemyPool> set;

    // Throws std::invalid_argument naming `difficulty` and the field when this entry cannot be
    // played: fewer than two pools, no template to draw a needed block from, a negative count,
    // a start pool with enemies (it never spawns, so the exit would never open), or a wave with
    // enemies but no template or no room on the scene to spawn them.
    void checkPlayable(int32_t difficulty) const;
};

struct mapSpec {
    // Indexed by the difficulty.
    std::vector<mapData> data;

    // The entry that levels of `difficulty` are played from. The ladder has no top, so a
    // difficulty beyond the last entry plays the last entry. Throws std::out_of_range for a
    // negative difficulty or an asset without entries.
    const mapData& entryFor(int32_t difficulty) const;
};

}  // namespace game
