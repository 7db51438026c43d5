/*
 * Converts between world space and screen pixels using the object's placement and the lens fields.
 * Those fields are public and may change at any time, so they are checked at each use, while the
 * pixel size is checked once, when set. screenPointToRay() and worldToScreenPoint() apply the same
 * scaling in opposite directions and must be changed together.
 */
#include "engine/camera/camera.h"

#include "engine/camera/camera_registry.h"
#include "engine/scene/runtime.h"

#include <fmt/core.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

namespace engine {

void Camera::setPixelSize(Vec2 pixels) {
    // The negated comparison also rejects NaN. Positive sides keep aspect() from dividing by zero.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y)) {
        throw std::invalid_argument(
            fmt::format("camera on \"{}\": picture size {} x {} is not positive", object().name(),
                        pixels.x, pixels.y));
    }
    pixelSize_ = pixels;
}

void Camera::checkLens() const {
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f) || !(nearClipPlane > 0.0f) ||
        !(farClipPlane > nearClipPlane)) {
        throw std::logic_error(
            fmt::format("camera on \"{}\": field of view {} (needs 0 .. 180), near {} and far {} "
                        "(need 0 < near < far)",
                        object().name(), fieldOfView, nearClipPlane, farClipPlane));
    }
}

Mat4 Camera::viewMatrix() const {
    const Mat4 placement =
        glm::translate(Mat4{1.0f}, transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    checkLens();
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    checkLens();
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanH = tanV * aspect();
    // Maps the picture to -1 .. 1: at 1280 x 720, pixel (960, 360) becomes (0.5, 0).
    const Vec2 ndc = pixel / pixelSize_ * 2.0f - 1.0f;
    const Vec3 local{ndc.x * tanH, ndc.y * tanV, 1.0f};
    const Quat rotation = transform().rotation();
    Ray ray;
    // local has depth 1, so scaling it by the near distance lands exactly on the near plane.
    // Normalising first would put off-centre origins short of it.
    ray.origin = transform().position() + rotation * (local * nearClipPlane);
    ray.direction = glm::normalize(rotation * local);
    return ray;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    checkLens();
    const float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanH = tanV * aspect();
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point level with the camera has no depth to divide by; it is reported at the picture's
    // centre with distance 0.
    if (local.z == 0.0f) return {pixelSize_ * 0.5f, 0.0f};
    const Vec2 ndc{local.x / (local.z * tanH), local.y / (local.z * tanV)};
    // With a 90 degree field of view and height 720, a point 5 up and 10 ahead has ndc.y 0.5 and
    // lands at pixel row 540.
    const Vec2 pixel = (ndc + 1.0f) * 0.5f * pixelSize_;
    return {pixel.x, pixel.y, local.z};
}

Camera* Camera::main(Scene& scene) {
    return scene.module<CameraRegistry>().main();
}

Camera* Camera::main(Runtime& runtime) {
    if (Camera* found = main(runtime.scene())) return found;
    return main(runtime.keptScene());
}

}  // namespace engine
