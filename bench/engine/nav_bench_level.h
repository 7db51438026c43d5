#pragma once
// The level the navigation benchmarks walk: five 20 x 30 m blocks in a row along +x (100 x 30 m
// in all), each a floor slab with two walls, two pillars and a crate too high to climb: 30
// boxes. Also a fixed list of walkable points to send agents to.

#include "engine/math/math.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

#include <cstdio>
#include <random>
#include <vector>

namespace navbench {

struct Box {
    engine::Vec3 center;
    engine::Vec3 size;
};

inline std::vector<Box> fiveBlockLevel() {
    std::vector<Box> boxes;
    for (int block = 0; block < 5; ++block) {
        const float x0 = 20.0f * static_cast<float>(block);
        const float shift = 2.0f * static_cast<float>(block % 3);  // so blocks differ
        boxes.push_back({{x0 + 10.0f, -0.5f, 15.0f}, {20.0f, 1.0f, 30.0f}});
        boxes.push_back({{x0 + 6.0f, 1.5f, 8.0f + shift}, {8.0f, 3.0f, 1.0f}});
        boxes.push_back({{x0 + 14.0f, 1.5f, 21.0f - shift}, {8.0f, 3.0f, 1.0f}});
        boxes.push_back({{x0 + 4.0f + shift, 1.5f, 24.0f}, {2.0f, 3.0f, 2.0f}});
        boxes.push_back({{x0 + 16.0f, 1.5f, 4.0f + shift}, {2.0f, 3.0f, 2.0f}});
        boxes.push_back({{x0 + 10.0f, 0.5f, 15.0f}, {3.0f, 1.0f, 3.0f}});
    }
    return boxes;
}

inline engine::NavGeometry geometryOf(const std::vector<Box>& boxes) {
    engine::NavGeometry g;
    for (const Box& b : boxes)
        g.addBox(b.center, b.size);
    return g;
}

// `count` walkable points drawn from a fixed seed, the same in every run.
inline std::vector<engine::Vec3> walkablePoints(const engine::NavMesh& mesh, int count) {
    std::mt19937 draw(12345);
    std::uniform_real_distribution<float> x(0.0f, 100.0f);
    std::uniform_real_distribution<float> z(0.0f, 30.0f);
    std::vector<engine::Vec3> points;
    while (static_cast<int>(points.size()) < count) {
        if (auto hit = mesh.samplePosition({x(draw), 0.0f, z(draw)}, 0.5f)) {
            points.push_back(hit->position);
        }
    }
    return points;
}

}  // namespace navbench
