#pragma once

#include <array>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

// The procedural shapes the renderer can draw. Each has a unit form; a mesh renderer's size
// stretches the unit form so that its bounding box is that size in metres.
enum class MeshShape { box, sphere, capsule, cylinder, plane };

inline constexpr int kMeshShapeCount = 5;

inline constexpr std::array<std::string_view, kMeshShapeCount> kMeshShapeNames{
    "box", "sphere", "capsule", "cylinder", "plane"};

inline constexpr std::string_view meshShapeName(MeshShape shape) {
    return kMeshShapeNames[static_cast<int>(shape)];
}

// Bounding box of the unit form: 1 m everywhere except the capsule, which is twice as tall as
// it is wide (half-spheres on a cylinder), and the plane, which is flat (its y extent is 0).
inline constexpr glm::vec3 unitExtent(MeshShape shape) {
    switch (shape) {
        case MeshShape::capsule:
            return {1.0f, 2.0f, 1.0f};
        case MeshShape::plane:
            return {1.0f, 0.0f, 1.0f};
        default:
            return {1.0f, 1.0f, 1.0f};
    }
}

}  // namespace engine
