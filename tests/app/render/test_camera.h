#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/render/render_list.h"

namespace app::testing {

// A camera view for render tests: at `position`, turned by `rotation` (looking along its +z,
// the world is left-handed), with a vertical field of view in degrees — the matrices the
// engine's Camera makes.
inline CameraView cameraView(glm::vec3 position, glm::quat rotation, float verticalFovDegrees,
                             float aspect, float nearPlane, float farPlane) {
    CameraView view;
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    view.view = glm::inverse(placement);
    view.projection =
        glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, nearPlane, farPlane);
    view.position = position;
    view.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return view;
}

}  // namespace app::testing
