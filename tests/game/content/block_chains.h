#pragma once
// Levels made of every shipped map block: each chain is a start block, every middle block in
// the designs' order and an end block, the chains between them using every start and every end.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/navigation/nav_surface.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/content/map_block_templates.h"
#include "game/run/map_block.h"

namespace game::testing {

using blockDesigns = std::vector<const mapBlockDesigns::block*>;

inline std::vector<blockDesigns> everyBlockChain(const mapBlockDesigns& designs) {
    blockDesigns starts, middles, ends;
    for (const mapBlockDesigns::block& design : designs.blocks) {
        if (design.startLocation)
            starts.push_back(&design);
        else if (design.exit)
            ends.push_back(&design);
        else
            middles.push_back(&design);
    }
    std::vector<blockDesigns> chains;
    if (starts.empty() || middles.empty() || ends.empty()) return chains;
    for (size_t variant = 0; variant < std::max(starts.size(), ends.size()); ++variant) {
        blockDesigns chain{starts[variant % starts.size()]};
        chain.insert(chain.end(), middles.begin(), middles.end());
        chain.push_back(ends[variant % ends.size()]);
        chains.push_back(chain);
    }
    return chains;
}

// The chain's blocks, each placed at the exit of the one before, from the origin on, with the
// navigation mesh built from the end block's surface.
inline std::vector<MapBlock*> placeChain(engine::Scene& scene, const mapBlockTemplates& blocks,
                                         const blockDesigns& chain) {
    engine::Vec3 at{0.0f};
    std::vector<MapBlock*> placed;
    for (const auto* design : chain) {
        auto& root = scene.instantiate(*blocks.find(design->name), at);
        placed.push_back(root.getComponent<MapBlock>());
        if (placed.back()->ExitPos) at = placed.back()->ExitPos->transform().position();
    }
    auto* surface = placed.back()->object().getComponent<engine::NavSurface>();
    if (surface)
        surface->buildNavMesh();
    else
        ADD_FAILURE() << chain.back()->name << ": the end block carries no navigation surface";
    return placed;
}

}  // namespace game::testing
