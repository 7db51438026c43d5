#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/mesh_shape.h"

#include "app/render/mesh_set.h"
#include "app/render/shader_program.h"

namespace app {

// Shadows cast on the ground: every shape that rises above the ground is drawn again, flattened
// along the light's direction onto the ground plane, darkening what is already there. The stencil
// buffer lets each pixel be darkened once however many shadows overlap. Shadows fall on the
// ground only (not on walls or other objects), which suits levels built on flat ground and
// costs no texture lookups, the dearest work of software rendering.
class PlanarShadows {
  public:
    PlanarShadows();

    // Draws into the bound framebuffer (which needs depth and stencil), after the lit meshes.
    void draw(const MeshSet& meshes, const RenderList& list) const;

  private:
    ShaderProgram program_;
};

// The matrix that moves a world point along `lightDirection` (the way the light travels) onto
// the horizontal plane at `height`. A light that grazes the ground is steepened so shadows
// stay a few times longer than their casters are tall.
glm::mat4 shadowProjection(glm::vec3 lightDirection, float height);

// Whether a shape drawn with `model` throws a shadow onto the ground at `groundHeight`: only
// where it rises above it. A floor tile whose top is the ground, or anything sunk into it,
// would otherwise darken the whole floor it covers, and the shadows on it would not show
// (each pixel is darkened once). Planes are floors and panels that receive shadows only.
bool castsGroundShadow(engine::MeshShape shape, const glm::mat4& model, float groundHeight);

}  // namespace app
