// Navigation mesh build for the five-block level (100 x 30 m, 30 boxes) at cell size 0.3, as a
// level does once after its blocks are placed. Prints the median and worst of 25 builds; the
// target is at most 15 ms per build.

#include "engine/navigation/nav_mesh.h"
#include "nav_bench_level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    using Clock = std::chrono::steady_clock;
    const engine::NavGeometry level = navbench::geometryOf(navbench::fiveBlockLevel());
    engine::NavBuildSettings settings;
    settings.cellSize = 0.3f;

    constexpr int kBuilds = 25;
    std::vector<double> ms;
    int polygons = 0;
    for (int i = 0; i < kBuilds; ++i) {
        const auto start = Clock::now();
        const engine::NavMesh mesh = engine::NavMesh::build(level, settings);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        polygons = mesh.polygonCount();
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "navmesh build, 5 blocks, %zu triangles, cell 0.3: median %.2f ms, worst %.2f ms "
        "(%d polygons; target <= 15 ms)\n",
        level.triangleCount(), ms[ms.size() / 2], ms.back(), polygons);
    return 0;
}
