#pragma once

#include <glm/gtc/quaternion.hpp>

#include "app/render/render_list.h"

namespace app {

// View and projection for a camera at `position` turned by `rotation` (looking along its +Z,
// x right, y up: the world is left-handed), with a vertical field of view in degrees.
CameraView makeCameraView(glm::vec3 position, glm::quat rotation, float verticalFovDegrees,
                          float aspect, float nearPlane, float farPlane);

}  // namespace app
