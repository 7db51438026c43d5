#pragma once

#include <glm/mat4x4.hpp>

#include "app/render/mesh_geometry.h"
#include "engine/render/mesh_shape.h"

namespace app {

// Whether a shape comes in coarser forms than its fine one (spheres, capsules, cylinders).
bool isRound(engine::MeshShape shape);

// How far the outline of a round shape's `detail` form can lie from its fine form's, as a share
// of the longest axis of the unit form's scaling: the largest gap between the two forms' reach
// along any direction (0 for the fine form and for shapes that are not round).
float outlineGap(engine::MeshShape shape, MeshDetail detail);

// How far apart, in pixels, the outlines of a form and the fine form may lie on screen: about
// a pixel, so that the coarser forms of small shapes do not change the picture.
inline constexpr float kOutlineTolerancePixels = 1.0f;

// The least detailed form in which `shape`, drawn with `model` and seen through
// `viewProjection` onto a viewport `viewportHeight` pixels high, keeps within the tolerance of
// its fine form: sizes are taken at the shape's nearest point and its place in the view (a
// shape near the edge of a wide view is drawn stretched). Shapes reaching behind the camera are
// fine.
MeshDetail meshDetailOnScreen(engine::MeshShape shape, const glm::mat4& model,
                              const glm::mat4& viewProjection, float viewportHeight);

}  // namespace app
