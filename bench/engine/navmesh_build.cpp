// Navigation mesh build for the five-block level (100 x 30 m, 30 boxes) at cell size 0.3, as a
// level does once after its blocks are placed: from ready geometry, and through a NavSurface
// that first gathers the level's 30 box colliders. Prints the median and worst of 25 builds
// each; the target is at most 15 ms per build.

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/runtime.h"
#include "nav_bench_level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBuilds = 25;

void report(const char* what, const std::function<void()>& build) {
    std::vector<double> ms;
    for (int i = 0; i < kBuilds; ++i) {
        const auto start = Clock::now();
        build();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "navmesh build, 5 blocks, 30 boxes, cell 0.3, %s: median %.2f ms, worst %.2f ms "
        "(target <= 15 ms)\n",
        what, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main() {
    const std::vector<navbench::Box> boxes = navbench::fiveBlockLevel();
    const engine::NavGeometry level = navbench::geometryOf(boxes);
    engine::NavBuildSettings settings;
    settings.cellSize = 0.3f;
    report("from geometry", [&] { (void)engine::NavMesh::build(level, settings); });

    engine::Runtime runtime;
    runtime.registerScene(0, [](engine::Scene&) {});
    runtime.loadScene(0);
    engine::Scene& scene = runtime.scene();
    for (const navbench::Box& b : boxes) {
        engine::Object& o = scene.createObject("box");
        o.transform().setPosition(b.center);
        o.addComponent<engine::BoxCollider>().size = b.size;
    }
    engine::NavSurface& surface = scene.createObject("surface").addComponent<engine::NavSurface>();
    surface.settings = settings;
    report("gathered by a NavSurface", [&] { surface.buildNavMesh(); });
    return 0;
}
