#include "app/render/mesh_geometry.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace app {
namespace {

// Divisions of round shapes: few enough vertices that fifty characters stay cheap to draw in
// software rendering.
struct Divisions {
    int segments;  // around the y axis
    int rings;     // pole to pole on spheres, split across the capsule's two caps
};

Divisions divisionsFor(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::fine:
            return {8, 6};
        case MeshDetail::coarse:
            return {6, 4};
        case MeshDetail::minimal:
            return {4, 2};
    }
    return {8, 6};
}

void addQuad(MeshGeometry& mesh, glm::vec3 corner, glm::vec3 edgeU, glm::vec3 edgeV,
             glm::vec3 normal) {
    auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({corner, normal});
    mesh.vertices.push_back({corner + edgeU, normal});
    mesh.vertices.push_back({corner + edgeU + edgeV, normal});
    mesh.vertices.push_back({corner + edgeV, normal});
    // cross(edgeU, edgeV) points along the normal for the callers below.
    mesh.indices.insert(mesh.indices.end(),
                        {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base,
                         std::uint16_t(base + 2), std::uint16_t(base + 3)});
}

MeshGeometry box() {
    MeshGeometry mesh;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 n = axes[axis];
        glm::vec3 u = axes[(axis + 1) % 3];
        glm::vec3 v = axes[(axis + 2) % 3];
        // +n face: cross(u, v) == n; -n face: swap the edges.
        addQuad(mesh, 0.5f * (n - u - v), u, v, n);
        addQuad(mesh, 0.5f * (-n - u - v), v, u, -n);
    }
    return mesh;
}

MeshGeometry plane() {
    MeshGeometry mesh;
    addQuad(mesh, {-0.5f, 0.0f, -0.5f}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    return mesh;
}

std::uint16_t vertexIndex(int index) {
    return static_cast<std::uint16_t>(index);
}

// Connects rings of `segments` vertices each, one after the other from `firstVertex` and from
// top to bottom, so that the winding faces outward; each ring closes on its first vertex.
void stitchRings(MeshGeometry& mesh, int firstVertex, int ringCount, int segments) {
    for (int r = 0; r + 1 < ringCount; ++r) {
        const int ring = firstVertex + r * segments;
        for (int s = 0; s < segments; ++s) {
            const int next = (s + 1) % segments;
            auto a = vertexIndex(ring + s);
            auto b = vertexIndex(ring + segments + s);
            auto c = vertexIndex(ring + segments + next);
            auto d = vertexIndex(ring + next);
            mesh.indices.insert(mesh.indices.end(), {a, d, c, a, c, b});
        }
    }
}

// Joins `pole` to the ring of `segments` vertices from `firstVertex`, outward for a pole on top
// (`top`) or at the bottom.
void addFan(MeshGeometry& mesh, int pole, int firstVertex, int segments, bool top) {
    for (int s = 0; s < segments; ++s) {
        auto a = vertexIndex(firstVertex + s);
        auto b = vertexIndex(firstVertex + (s + 1) % segments);
        if (top) {
            mesh.indices.insert(mesh.indices.end(), {vertexIndex(pole), b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {a, b, vertexIndex(pole)});
        }
    }
}

glm::vec3 around(int segment, int segments) {
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) /
                  static_cast<float>(segments);
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// A sphere of radius 0.5 whose upper half is lifted by `lift` and lower half lowered by it:
// lift 0 is the sphere, lift 0.5 the capsule of height 2. Each pole is one vertex joined to
// its ring by a fan, so no triangle has zero area.
MeshGeometry stretchedSphere(float lift, Divisions d) {
    MeshGeometry mesh;
    const int half = d.rings / 2;
    mesh.vertices.push_back({{0.0f, 0.5f + lift, 0.0f}, {0.0f, 1.0f, 0.0f}});
    for (int r = 1; r < d.rings; ++r) {
        // The equator ring is emitted twice on the capsule so the straight part gets no
        // bent normals.
        int copies = (r == half && lift > 0.0f) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            float polar =
                std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(d.rings);
            float y = std::cos(polar);
            float ringRadius = std::sin(polar);
            float offset = (r < half || (r == half && copy == 0 && lift > 0.0f)) ? lift : -lift;
            for (int s = 0; s < d.segments; ++s) {
                glm::vec3 dir = around(s, d.segments);
                glm::vec3 normal{dir.x * ringRadius, y, dir.z * ringRadius};
                mesh.vertices.push_back({0.5f * normal + glm::vec3(0.0f, offset, 0.0f), normal});
            }
        }
    }
    const int bottom = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, -0.5f - lift, 0.0f}, {0.0f, -1.0f, 0.0f}});
    const int ringCount = (bottom - 1) / d.segments;
    addFan(mesh, 0, 1, d.segments, true);
    stitchRings(mesh, 1, ringCount, d.segments);
    addFan(mesh, bottom, bottom - d.segments, d.segments, false);
    return mesh;
}

void addCap(MeshGeometry& mesh, float y, float normalY, int segments) {
    const int centre = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}});
    for (int s = 0; s < segments; ++s) {
        mesh.vertices.push_back(
            {0.5f * around(s, segments) + glm::vec3(0.0f, y, 0.0f), {0, normalY, 0}});
    }
    addFan(mesh, centre, centre + 1, segments, normalY > 0);
}

MeshGeometry cylinder(Divisions d) {
    MeshGeometry mesh;
    for (float y : {0.5f, -0.5f}) {
        for (int s = 0; s < d.segments; ++s) {
            glm::vec3 dir = around(s, d.segments);
            mesh.vertices.push_back({0.5f * dir + glm::vec3(0.0f, y, 0.0f), dir});
        }
    }
    stitchRings(mesh, 0, 2, d.segments);
    addCap(mesh, 0.5f, 1.0f, d.segments);
    addCap(mesh, -0.5f, -1.0f, d.segments);
    return mesh;
}

}  // namespace

MeshGeometry buildMesh(engine::MeshShape shape, MeshDetail detail) {
    const Divisions d = divisionsFor(detail);
    switch (shape) {
        case engine::MeshShape::box:
            return box();
        case engine::MeshShape::sphere:
            return stretchedSphere(0.0f, d);
        case engine::MeshShape::capsule:
            return stretchedSphere(0.5f, d);
        case engine::MeshShape::cylinder:
            return cylinder(d);
        case engine::MeshShape::plane:
            return plane();
    }
    return box();
}

}  // namespace app
