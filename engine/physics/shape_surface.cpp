#include "engine/physics/shape_surface.h"

#include "engine/physics/triangle_soup.h"
#include "engine/physics/world_shapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kSegments = 12;        // vertices around
constexpr int kHemisphereRings = 4;  // latitude steps from a pole to the equator

}  // namespace

void appendBoxSurface(TriangleSoup& soup, const BoxShape& box) {
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        for (float side : {1.0f, -1.0f}) {
            const Vec3 faceCenter = box.center + box.axes[k] * (side * box.halfExtents[k]);
            const Vec3 across = box.axes[i] * box.halfExtents[i];
            const Vec3 up = box.axes[j] * box.halfExtents[j];
            // Counter-clockwise around +axis k; reversed for the face on the negative side.
            std::array<Vec3, 4> corners = {faceCenter - across - up, faceCenter + across - up,
                                           faceCenter + across + up, faceCenter - across + up};
            if (side < 0.0f) std::swap(corners[1], corners[3]);
            soup.addTriangle(corners[0], corners[1], corners[2]);
            soup.addTriangle(corners[0], corners[2], corners[3]);
        }
    }
}

void appendCapsuleSurface(TriangleSoup& soup, Vec3 bottom, Vec3 top, float radius) {
    const Vec3 axis = top - bottom;
    const Vec3 w = glm::dot(axis, axis) > 0.0f ? glm::normalize(axis) : kUp;
    const Vec3 helper = std::abs(w.y) < 0.9f ? kUp : kRight;
    const Vec3 u = glm::normalize(glm::cross(w, helper));
    const Vec3 v = glm::cross(w, u);
    // Rings from the top pole down to the bottom pole; the equator appears twice (top and
    // bottom centre), which makes the cylinder between them.
    constexpr int kRings = 2 * (kHemisphereRings + 1);
    const int first = static_cast<int>(soup.vertices.size());
    for (int ring = 0; ring < kRings; ++ring) {
        const bool upper = ring <= kHemisphereRings;
        const int step = upper ? kHemisphereRings - ring : kHemisphereRings + 1 - ring;
        const float latitude =
            static_cast<float>(step) / kHemisphereRings * (std::numbers::pi_v<float> / 2.0f);
        const Vec3 centre = upper ? top : bottom;
        for (int segment = 0; segment < kSegments; ++segment) {
            const float longitude =
                static_cast<float>(segment) / kSegments * 2.0f * std::numbers::pi_v<float>;
            const Vec3 direction =
                std::cos(latitude) * (std::cos(longitude) * u + std::sin(longitude) * v) +
                std::sin(latitude) * w;
            soup.vertices.push_back(centre + direction * radius);
        }
    }
    const auto at = [first](int ring, int segment) {
        return first + ring * kSegments + segment % kSegments;
    };
    const bool sphere = !(glm::dot(axis, axis) > 0.0f);
    for (int ring = 0; ring + 1 < kRings; ++ring) {
        if (sphere && ring == kHemisphereRings) continue;  // no cylinder between the halves
        for (int segment = 0; segment < kSegments; ++segment) {
            const int p00 = at(ring, segment);
            const int p01 = at(ring, segment + 1);
            const int p10 = at(ring + 1, segment);
            const int p11 = at(ring + 1, segment + 1);
            // Next to a pole one of the two triangles has no area.
            if (ring + 2 != kRings) soup.addTriangle(p00, p10, p11);
            if (ring != 0) soup.addTriangle(p00, p11, p01);
        }
    }
}

}  // namespace engine
