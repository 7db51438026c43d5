/*
 * Assembles the level's camera objects from loaded data. The constructor turns the guide settings
 * into a reusable template, and addTo creates the main camera, the virtual camera with its
 * controller, and the beacon in a scene. The starting view combines values from the data with the
 * controller's own limits. The controller is returned so that the caller can hand it the player.
 */
#include "game/content/combat_camera.h"

#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/camera/virtual_camera.h"
#include "engine/navigation/nav_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/presentation/cine_guide.h"
#include "game/presentation/cinemachine_controller.h"
#include "game/presentation/move_beacon.h"

namespace game {
namespace {

std::shared_ptr<const engine::Template> guideTemplate(const cameraData::guide& way) {
    // The settings are captured by value, so the template does not depend on the cameraData it was
    // made from.
    return std::make_shared<const engine::Template>("CineGuide", [way](engine::Object& root) {
        auto& agent = root.addComponent<engine::NavAgent>();
        agent.radius = way.radius;
        // The guide is unseen: the characters need not steer round it.
        agent.obstacleAvoidance = engine::NavObstacleAvoidance::None;
        auto& guide = root.addComponent<CineGuide>();
        guide.speed = way.speed;
        guide.rangeWillStartMoving = way.rangeWillStartMoving;
        guide.rangeWillGetToPlayer = way.rangeWillGetToPlayer;
    });
}

void addBeacon(engine::Scene& scene, const cameraData::beacon& look) {
    engine::Object& beacon = scene.createObject("GuidanceBeacon");
    // The beacon starts at its hidden position, so it is not seen at the scene's origin before it
    // has something to mark.
    beacon.transform().setPosition(moveBeacon::hidden);
    engine::Object& disc = beacon.createChild("disc");
    auto& mesh = disc.addComponent<engine::MeshRenderer>(
        engine::MeshShape::cylinder,
        engine::Vec3{2.0f * look.radius, look.height, 2.0f * look.radius}, look.colour);
    // Raising the mesh by half its height rests its underside on the beacon's origin; a height of
    // 0.05 gives a lift of 0.025.
    mesh.offset = {0.0f, 0.5f * look.height, 0.0f};
    mesh.emissive = engine::Vec3(look.colour) * look.glow;
    beacon.addComponent<moveBeacon>();
}

}  // namespace

// The guide is built from data_, not from the parameter, which has been moved from by then. This
// relies on data_ being declared before guide_ in the class.
combatCamera::combatCamera(cameraData data)
    : data_(std::move(data)), guide_(guideTemplate(data_.way)) {}

cinemachineController& combatCamera::addTo(engine::Scene& scene) const {
    engine::Object& eye = scene.createObject(mainCameraName);
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();
    eye.addComponent<engine::CameraRigDriver>();

    engine::Object& rig = scene.createObject("PlayerFollowCamera");
    auto& follow = rig.addComponent<engine::VirtualCamera>();
    follow.lens.nearClipPlane = data_.camera.nearClipPlane;
    // The controller is added before the lens is set up because its limits supply the starting
    // view.
    auto& controller = rig.addComponent<cinemachineController>();
    // The rig starts where roaming leaves it: widest view, farthest, the look point high and
    // the dead zone at its smallest.
    follow.lens.fieldOfView = controller.maxFOV;
    follow.followStage.cameraDistance = controller.maxDistance;
    follow.aimStage.screenX = data_.camera.screenX;
    follow.aimStage.screenY = controller.minY;
    follow.aimStage.deadZoneWidth = cinemachineController::minDeadZoneWidth;
    follow.aimStage.deadZoneHeight = cinemachineController::minDeadZoneHeight;
    controller.cineGuide = guide_;

    addBeacon(scene, data_.marker);
    return controller;
}

}  // namespace game
