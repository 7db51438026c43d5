/*
 * Pairs a virtual camera, which holds the distance and pitch, with a rig driver on the main camera
 * object. The behaviour forwards to that driver, and both of its references are set before
 * addLevelCamera returns it.
 */
#include "game/content/level_camera.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

void levelCamera::follow(engine::Object& target) {
    rig->follow = &target;
    // Runs the driver now instead of waiting for the frame's late update, so the new target
    // already shows in the first picture.
    lateUpdate();
}

void levelCamera::lateUpdate() {
    if (engine::CameraRigDriver* shown = driver.get()) shown->manualUpdate();
}

levelCamera& addLevelCamera(engine::Scene& scene, const levelCameraView& view) {
    engine::Object& rig = scene.createObject("PlayerFollowCamera");
    // With no look-at target the rig keeps this rotation and only follows.
    rig.transform().setEulerAngles({view.pitchDegrees, 0.0f, 0.0f});
    auto& follow = rig.addComponent<engine::VirtualCamera>();
    follow.followStage.cameraDistance = view.distance;

    engine::Object& eye = scene.createObject("mainCamera");
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();
    auto& shows = eye.addComponent<levelCamera>();
    shows.driver = &eye.addComponent<engine::CameraRigDriver>();
    shows.rig = &follow;
    return shows;
}

}  // namespace game
