// Level generation as a level load does it: the generator makes the player, lays out the blocks
// of the shipped map data for a difficulty, builds the navigation mesh from the end block's
// surface and places the player. Printed per level and per block for the 3-, 4- and 5-block
// levels of the ladder, beside the baseline of the mesh build alone (Recast and Detour on the
// same gathered geometry, no scene work). Median and worst of 25 loads each.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_surface.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/content/map_block_templates.h"
#include "game/content/map_spec_data.h"
#include "game/content/player_template.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/run/map_block.h"
#include "game/run/map_spec.h"
#include "game/run/spawn_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLoads = 25;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
    double median = 0.0;
    double worst = 0.0;
};

Spread spreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main() {
    game::characterSheet::calculateStats(true);
    const game::mapBlockTemplates blocks(
        game::mapBlockDesigns::load(game::mapBlockDesigns::defaultFile()));
    // No enemy spawns during generation: any name stands for one empty template.
    const auto standIn = std::make_shared<const engine::Template>("enemy", [](engine::Object&) {});
    const game::mapSpecData data = game::mapSpecData::load(
        game::mapSpecData::defaultFile(), blocks, [&](std::string_view) { return standIn; });
    const std::shared_ptr<const engine::Template> player{std::shared_ptr<void>(),
                                                         &game::playerTemplate::shipped().recipe()};

    engine::Runtime runtime;
    runtime.random().reseed(5);
    runtime.registerScene(1, [](engine::Scene&) {});
    runtime.registerScene(2, [&](engine::Scene& scene) {
        auto& generator = scene.createObject("generator").addComponent<game::spawnManager>();
        generator.MapData = data.spec;
        generator.playerObj = player;
        generator.playerAIObj = player;
    });

    for (int32_t difficulty : {0, 3, 6}) {
        game::gameManager::difficultyModifier = difficulty;
        std::vector<double> load, build;
        size_t blockCount = 0;
        size_t triangles = 0;
        int polygons = 0;
        for (int i = 0; i < kLoads; ++i) {
            runtime.loadScene(1);
            const auto start = Clock::now();
            runtime.loadScene(2);
            load.push_back(millisecondsSince(start));

            const auto& level = *game::spawnManager::SpawnManager;
            blockCount = level.blocks.size();
            const auto* surface = level.blocks.back()->getComponent<engine::NavSurface>();
            const engine::NavGeometry geometry = surface->gatherGeometry();
            triangles = geometry.triangleCount();
            const auto buildStart = Clock::now();
            const engine::NavMesh mesh = engine::NavMesh::build(geometry, surface->settings);
            build.push_back(millisecondsSince(buildStart));
            polygons = mesh.polygonCount();
        }
        const Spread levelCost = spreadOf(load);
        const Spread buildCost = spreadOf(build);
        std::printf(
            "level generation, difficulty %d, %zu blocks (%zu triangles, %d polygons): "
            "median %.2f ms per level (%.2f ms per block), worst %.2f ms; "
            "baseline mesh build alone: median %.2f ms, worst %.2f ms\n",
            difficulty, blockCount, triangles, polygons, levelCost.median,
            levelCost.median / static_cast<double>(blockCount), levelCost.worst, buildCost.median,
            buildCost.worst);
    }
    return 0;
}
