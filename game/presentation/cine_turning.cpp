/*
 * Turns a separate guide object toward the camera's look point, carrying a target ahead of it.
 * awake() builds both objects, onEnable() and onDisable() attach and detach targetMode() on the
 * movement's event, and each event moves and turns the guide.
 */
#include "game/presentation/cine_turning.h"

#include <glm/trigonometric.hpp>

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/movement.h"

namespace game {

void CineTurning::awake() {
    movementScript = &object().requiredComponent<movement>("CineTurning", "a movement behaviour");
    engine::Object& body = scene().createObject("PlayerTurnGuide");
    engine::Object& head = body.createChild("Target");
    head.transform().setLocalPosition(engine::kForward * headDistance);
    turningBody = &body;
    targetHead = &head;
}

void CineTurning::onEnable() {
    // The lambda holds a bare this, so the handle is kept for onDisable() to remove the listener.
    listening_ = movementScript->targetingMode.add([this](bool mode) { targetMode(mode); });
}

void CineTurning::onDisable() {
    movementScript->targetingMode.remove(listening_);
    listening_ = {};
}

void CineTurning::onDestroy() {
    // The guide is not the player's child (it must not turn with the player), so it goes here.
    if (engine::Object* body = turningBody.get()) scene().destroy(*body);
}

void CineTurning::targetMode(bool mode) {
    engine::Transform& body = turningBody->transform();
    // The guide follows the player even without a look point; only the turn is skipped then.
    body.setPosition(transform().position());
    engine::Object* look = cinemachineLookAt.get();
    if (!look) return;
    engine::Vec3 toward = look->transform().position() - body.position();
    toward.y = 0.0f;
    if (engine::length(toward) < 1e-4f) return;
    engine::Vec3 facing = body.forward();
    facing.y = 0.0f;
    // At 0.02 s a frame this allows 0.16 radians (about 9.2 degrees) while targeting and 0.06
    // (about 3.4) while roaming.
    const float radians =
        (mode ? targetingTurnSpeed : roamingTurnSpeed) * runtime().time().deltaTime();
    // A guide facing straight up or down has no flat heading, so it starts from the goal rotation
    // itself.
    const engine::Quat from = engine::length(facing) < 1e-4f ? engine::lookRotation(toward)
                                                             : engine::lookRotation(facing);
    body.setRotation(
        engine::rotateTowards(from, engine::lookRotation(toward), glm::degrees(radians)));
}

}  // namespace game
