/*
 * Each manualUpdate() picks a rig afresh, has it recompute its own transform, then copies that
 * transform and the lens onto this object.
 */
#include "engine/camera/camera_rig_driver.h"

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/camera/virtual_camera_registry.h"
#include "engine/scene/runtime.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine {

VirtualCamera* CameraRigDriver::pick() const {
    if (auto* own = scene().findModule<VirtualCameraRegistry>()) {
        // An own-scene registry with no live rig falls through to the current scene's.
        if (VirtualCamera* found = own->active()) return found;
    }
    Scene& current = runtime().scene();
    if (&current != &scene()) {
        if (auto* registry = current.findModule<VirtualCameraRegistry>()) return registry->active();
    }
    return nullptr;
}

void CameraRigDriver::manualUpdate() {
    auto* camera = getComponent<Camera>();
    if (!camera) {
        throw std::logic_error(fmt::format(
            "camera rig driver on \"{}\" needs a Camera on the same object", object().name()));
    }
    VirtualCamera* rig = pick();
    // Stored before the null check, so shown() turns null when no rig is live, while the camera
    // keeps its last placement and lens.
    shown_ = rig;
    if (!rig) return;
    // Must precede the copy below, which reads the transform this call writes.
    rig->updatePlacement(camera->aspect());
    camera->fieldOfView = rig->lens.fieldOfView;
    camera->nearClipPlane = rig->lens.nearClipPlane;
    camera->farClipPlane = rig->lens.farClipPlane;
    transform().setPositionAndRotation(rig->transform().position(), rig->transform().rotation());
}

VirtualCamera* CameraRigDriver::shown() const {
    return shown_.get();
}

}  // namespace engine
