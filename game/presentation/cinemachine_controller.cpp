#include "game/presentation/cinemachine_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/movement.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/presentation/cine_turning.h"

namespace game {
namespace {

// Where the roaming look point settles while the camera is behind the player: the focus point
// five units ahead, and the roaming distance beyond it.
constexpr float kSettledLookAhead = 5.0f + cinemachineController::roamLookAhead;
// Pull-ins after the rig turned; each is needed only when the turn brought geometry between.
constexpr int kSightPasses = 3;
// Rising over geometry: the steepest look down (degrees) and the halvings that find the pitch.
constexpr float kSteepestPitch = 89.0f;
constexpr int kPitchSearchSteps = 8;

}  // namespace

void cinemachineController::awake() {
    cine = &object().requiredComponent<engine::VirtualCamera>("cinemachineController",
                                                              "a virtual camera");
    gameManager::cineController = this;
}

void cinemachineController::start() {
    engine::Camera* eye = engine::Camera::main(runtime());
    if (eye) brain = eye->getComponent<engine::CameraRigDriver>();
    if (!brain) {
        throw std::logic_error("cinemachineController on '" + object().name() +
                               "' needs a main camera with a camera rig driver");
    }
    if (playerReference && movementScript) begin();
}

void cinemachineController::onEnable() {
    if (begun_) listen();
}

void cinemachineController::onDisable() {
    stopListening();
}

void cinemachineController::handOver(engine::Object& player, movement& moves) {
    playerReference = &player;
    movementScript = &moves;
    if (started()) begin();
}

void cinemachineController::begin() {
    engine::Object& player = *playerReference;
    const engine::Transform& placed = player.transform();
    if (!lookDirection) {
        lookDirection = &scene().createObject("cinemachineLookAt");
        // Where it would settle, so the first frames do not swing the view round.
        lookDirection->transform().setPosition(placed.position() +
                                               placed.forward() * kSettledLookAhead);
    }
    auto& turning =
        player.requiredComponent<CineTurning>("cinemachineController's player", "CineTurning");
    turning.cinemachineLookAt = lookDirection;
    cine->lookAt = turning.targetHead;
    cine->follow = &player;
    targeting_ = player.getComponent<targeting>();
    listen();
    // Placed behind the player at once: the first cast toward the camera starts from there.
    brain->manualUpdate();
    if (!begun_ && cineGuide) {
        // The player's forward direction taken as a point, measured from the world origin.
        scene().instantiate(*cineGuide, placed.forward() * guideStart, engine::kIdentity);
    }
    begun_ = true;
}

void cinemachineController::listen() {
    stopListening();
    if (!movementScript) return;
    listenedTo_ = movementScript;
    listening_ = movementScript->targetingMode.add([this](bool mode) { targetMode(mode); });
}

void cinemachineController::stopListening() {
    if (movement* moves = listenedTo_.get()) moves->targetingMode.remove(listening_);
    listenedTo_.reset();
    listening_ = {};
}

std::optional<float> cinemachineController::geometryToward(engine::Vec3 eye, float reach) const {
    const engine::Vec3 from = playerReference->transform().position();
    const engine::Vec3 direction = eye - from;
    if (engine::length(direction) < 1e-4f) return std::nullopt;
    auto* world = scene().findModule<engine::PhysicsWorld>();
    if (!world) return std::nullopt;
    // The cast starts inside the player's own collider, which it does not hit.
    const auto hit =
        world->raycast(from, direction, reach, engine::layerBit(engine::kDefaultLayer));
    if (!hit) return std::nullopt;
    return hit->distance;
}

void cinemachineController::targetMode(bool mode) {
    engine::Object* player = playerReference.get();
    if (!player) return;
    const float dt = runtime().time().deltaTime();

    float lo = minDistance;
    float hi = maxDistance;
    if (const auto h = geometryToward(transform().position(), engine::kUnlimitedDistance)) {
        // Geometry nearer than the margin leaves no room at all, never a distance below 0.
        const float room = std::max(0.0f, *h - wallMargin);
        if (*h <= lo - wallMargin) lo = room;
        if (*h <= hi - wallMargin) hi = room;
    }
    // A wall between the two limits caps both: the camera rests in front of it.
    lo = std::min(lo, hi);

    const float step = mode ? -dt : dt;
    cine->lens.fieldOfView =
        std::clamp(cine->lens.fieldOfView + step * FOVchangeSpeed, minFOV, maxFOV);
    cine->followStage.cameraDistance =
        std::clamp(cine->followStage.cameraDistance + step * DistanceChangeSpeed, lo, hi);

    engine::Transform& look = lookDirection->transform();
    if (mode) {
        if (engine::Object* enemy = gameManager::nearestEnemy.get()) {
            look.setPosition(engine::moveTowards(look.position(), enemy->transform().position(),
                                                 targetLookSpeed * dt));
        }
        cameraRoam(false);
    } else {
        const engine::Vec3 focus =
            targeting_ ? targeting_->tempCamPos : player->transform().position();
        const engine::Vec3 ahead = focus + roamLookAhead * player->transform().forward();
        look.setPosition(engine::moveTowards(look.position(), ahead, roamLookSpeed * dt));
        cameraRoam(true);
    }
}

void cinemachineController::cameraRoam(bool focus) {
    const float step = focus ? -runtime().time().deltaTime() : runtime().time().deltaTime();
    engine::AimStage& aim = cine->aimStage;
    aim.deadZoneWidth = std::clamp(aim.deadZoneWidth + step, minDeadZoneWidth, maxDeadZoneWidth);
    aim.deadZoneHeight =
        std::clamp(aim.deadZoneHeight + step, minDeadZoneHeight, maxDeadZoneHeight);
    aim.screenY = std::clamp(aim.screenY + step, minY, maxY);
}

void cinemachineController::lateUpdate() {
    if (!begun_ || !brain) return;
    brain->manualUpdate();
    keepPlayerInSight();
}

void cinemachineController::keepPlayerInSight() {
    engine::Object* player = playerReference.get();
    if (!player) return;
    for (int pass = 0; pass < kSightPasses; ++pass) {
        const engine::Vec3 eye = transform().position();
        const float reach = engine::distance(player->transform().position(), eye);
        const auto h = geometryToward(eye, reach);
        // How far behind the player the camera may stand.
        const float room = h ? *h - wallMargin : reach;
        if (room < closestView) {
            riseOverGeometry(room);
            return;
        }
        if (!h) return;
        cine->followStage.cameraDistance = room;
        brain->manualUpdate();
    }
}

void cinemachineController::riseOverGeometry(float room) {
    const engine::Vec3 body = playerReference->transform().position();
    const engine::Vec3 forward = transform().forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // Over the geometry it need not stay pulled in.
    const float distance = std::max(cine->followStage.cameraDistance, minDistance);
    // Pitch in degrees, positive looking down.
    const auto clearAt = [&](float pitch) {
        const engine::Vec3 eye =
            body - engine::euler(pitch, yaw, 0.0f) * engine::kForward * distance;
        return !geometryToward(eye, distance + wallMargin);
    };
    float blocked = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
    float clear = kSteepestPitch;
    if (!clearAt(clear)) {
        cine->followStage.cameraDistance = std::max(0.0f, room);
        brain->manualUpdate();
        return;
    }
    for (int i = 0; i < kPitchSearchSteps; ++i) {
        const float middle = 0.5f * (blocked + clear);
        (clearAt(middle) ? clear : blocked) = middle;
    }
    // Shown with this rotation as it is: without a look-at target the rig only follows.
    cine->followStage.cameraDistance = distance;
    transform().setRotation(engine::euler(clear, yaw, 0.0f));
    const engine::Ref<engine::Object> looked = cine->lookAt;
    cine->lookAt.reset();
    brain->manualUpdate();
    cine->lookAt = looked;
}

}  // namespace game
