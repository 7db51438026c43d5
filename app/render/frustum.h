#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace app {

// The six planes of what a camera sees, for skipping shapes that cannot show: in software
// rendering every vertex sent costs, also those clipped away later.
class Frustum {
  public:
    // From a world-to-clip matrix in OpenGL's clip conventions.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes.
    bool mayContain(glm::vec3 centre, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal (unit), w offset
};

// A sphere around a unit shape drawn with `model` (the shape's unit form fits the box of
// half-size `halfExtent`).
float boundingRadius(const glm::mat4& model, glm::vec3 halfExtent);

}  // namespace app
