#include "engine/camera/virtual_camera.h"

#include "engine/camera/virtual_camera_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <fmt/core.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Half-extents of the picture at one unit in front of the camera.
struct Frustum {
    float tanH;
    float tanV;
};

Frustum frustumOf(const Lens& lens, float aspect) {
    const float tanV = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    return {tanV * aspect, tanV};
}

// Camera-space point -> screen fractions (x from the left, y from the top); z must be > 0.
Vec2 project(Vec3 local, Frustum f) {
    return {0.5f + 0.5f * local.x / (local.z * f.tanH), 0.5f - 0.5f * local.y / (local.z * f.tanV)};
}

// Unit camera-space direction through the screen fractions.
Vec3 through(Vec2 fraction, Frustum f) {
    return glm::normalize(
        Vec3{(2.0f * fraction.x - 1.0f) * f.tanH, (1.0f - 2.0f * fraction.y) * f.tanV, 1.0f});
}

float wrapAngle(float radians) {
    return std::remainder(radians, 2.0f * kPi);
}

// Downward tilt of a rotation's forward, in radians.
float pitchOf(Quat rotation) {
    const Vec3 forward = rotation * kForward;
    return std::asin(std::clamp(-forward.y, -1.0f, 1.0f));
}

// The yaw-then-pitch rotation that shows `lookPoint` at the screen fractions `target` while
// `followPoint` stays on the view axis `distance` in front of the camera. Nothing when no
// such rotation exists without rolling the camera or turning it past straight up or down.
std::optional<Quat> aimRotation(Vec3 followPoint, float distance, Vec3 lookPoint, Vec2 target,
                                Frustum f, float previousPitch) {
    const Vec3 w = lookPoint - followPoint;
    const float reach = glm::length(w);
    if (reach < 1e-4f) return std::nullopt;
    const Vec3 u = through(target, f);
    // The look point, seen from the camera, lies s along u; its offset from the follow point
    // (which is `distance` along the view axis) must be as long as w.
    const float discriminant = distance * distance * (u.z * u.z - 1.0f) + reach * reach;
    if (discriminant < 0.0f) return std::nullopt;
    const float s = distance * u.z + std::sqrt(discriminant);
    if (s <= 1e-5f) return std::nullopt;
    const Vec3 wanted = (s * u - Vec3{0.0f, 0.0f, distance}) / reach;
    const Vec3 actual = w / reach;

    // Pitch first: it alone sets the height component, b*cos(p) - c*sin(p) = actual.y.
    const float b = wanted.y;
    const float c = wanted.z;
    const float r = std::hypot(b, c);
    float pitch = previousPitch;
    if (r > 1e-6f) {
        if (std::abs(actual.y) > r + 1e-5f) return std::nullopt;
        const float alpha = std::atan2(c, b);
        const float spread = std::acos(std::clamp(actual.y / r, -1.0f, 1.0f));
        bool found = false;
        for (const float candidate : {wrapAngle(spread - alpha), wrapAngle(-spread - alpha)}) {
            if (std::abs(candidate) >= kPi * 0.5f) continue;
            if (!found || std::abs(candidate - previousPitch) < std::abs(pitch - previousPitch))
                pitch = candidate;
            found = true;
        }
        if (!found) return std::nullopt;
    }
    // Then yaw turns the horizontal part onto the wanted heading.
    const float pitchedZ = b * std::sin(pitch) + c * std::cos(pitch);
    const float yaw = std::atan2(actual.x, actual.z) - std::atan2(wanted.x, pitchedZ);
    return euler(glm::degrees(pitch), glm::degrees(wrapAngle(yaw)), 0.0f);
}

}  // namespace

void VirtualCamera::awake() {
    scene().module<VirtualCameraRegistry>();
}

void VirtualCamera::checkSettings() const {
    if (!(lens.fieldOfView > 0.0f && lens.fieldOfView < 180.0f) ||
        !(followStage.cameraDistance >= 0.0f) || !std::isfinite(followStage.cameraDistance)) {
        throw std::logic_error(
            fmt::format("virtual camera on \"{}\": field of view {} (needs 0 .. 180) and camera "
                        "distance {} (needs >= 0)",
                        object().name(), lens.fieldOfView, followStage.cameraDistance));
    }
}

void VirtualCamera::updatePlacement(float aspect) {
    checkSettings();
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        throw std::logic_error(fmt::format("virtual camera on \"{}\": aspect {} is not positive",
                                           object().name(), aspect));
    const Frustum f = frustumOf(lens, aspect);
    Quat rotation = transform().rotation();
    const bool following = static_cast<bool>(follow);
    const Vec3 followPoint = following ? follow->transform().position() : transform().position();
    const float distance = following ? followStage.cameraDistance : 0.0f;

    if (lookAt) {
        const Vec3 lookPoint = lookAt->transform().position();
        const Vec2 centre{aimStage.screenX, aimStage.screenY};
        const Vec2 half{aimStage.deadZoneWidth * 0.5f, aimStage.deadZoneHeight * 0.5f};
        // Where the look point would be seen if the camera only followed.
        const Vec3 followed = followPoint - rotation * kForward * distance;
        const Vec3 local = glm::inverse(rotation) * (lookPoint - followed);
        Vec2 target = centre;
        bool turn = true;
        if (local.z > 1e-4f) {
            const Vec2 seen = project(local, f);
            target = glm::clamp(seen, centre - half, centre + half);
            turn = target != seen;
        }
        if (turn) {
            if (auto aimed =
                    aimRotation(followPoint, distance, lookPoint, target, f, pitchOf(rotation)))
                rotation = *aimed;
        }
    }
    const Vec3 position = followPoint - rotation * kForward * distance;
    transform().setPositionAndRotation(position, rotation);
}

std::optional<Vec2> VirtualCamera::lookAtScreenPosition(float aspect) const {
    if (!lookAt) return std::nullopt;
    const Vec3 local = glm::inverse(transform().rotation()) *
                       (lookAt->transform().position() - transform().position());
    if (local.z <= 1e-4f) return std::nullopt;
    return project(local, frustumOf(lens, aspect));
}

}  // namespace engine
