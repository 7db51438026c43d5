/*
 * Plays the character frame by frame until the player takes over. update() first looks for player
 * input, then sets the agent's speed and goes to fight() or walk(), depending on whether there is
 * a nearest enemy. Both tell the canvas which control to point at, give the steering a destination
 * and let waitForFinger() hold the agent still. FingerTransition is the shared clock: it times the
 * standing and decides when holdsFire() turns true.
 */
#include "game/tutorial/ai_override.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/navigation/nav_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/movement.h"
#include "game/combat/shooting.h"
#include "game/core/game_manager.h"
#include "game/run/exit_beacon.h"
#include "game/tutorial/pilot_steering.h"
#include "game/tutorial/tutorial_parent.h"

namespace game {

void AIOverride::start() {
    steering_ = &object().requiredComponent<pilotSteering>("AIOverride", "a pilotSteering");
    shootingScript = &object().requiredComponent<shooting>("AIOverride", "a shooting behaviour");
    anim = &object().requiredComponent<engine::Animator>("AIOverride", "an Animator");
    // pilotSteering fills its agent in awake(), so this has to run after that.
    AI = steering_->agent;
    tutParent = scene().findFirst<tutorialParent>();
    if (exitBeacon* exit = scene().findFirst<exitBeacon>()) target = &exit->object();
    lastPos = transform().position();
}

bool AIOverride::playerTouchesAControl() const {
    const engine::Input& input = runtime().input();
    return input.getButton("Fire1") || input.getAxisRaw("Horizontal") != 0.0f ||
           input.getAxisRaw("Vertical") != 0.0f;
}

void AIOverride::update() {
    if (handedOver_) return;
    if (playerTouchesAControl()) {
        handOver();
        return;
    }
    const float dt = runtime().time().deltaTime();
    // Must come before fight() and walk(), because waitForFinger() overrides the speed with 0
    // while the finger travels. targetMode still holds the previous frame's value here.
    AI->speed = shootingScript->isReloading || targetMode ? fightingSpeed : walkingSpeed;
    if (gameManager::nearestEnemy)
        fight(dt);
    else
        walk(dt);
    if (engine::Object* controls = gameManager::controlFreak.get()) controls->setActive(false);
}

void AIOverride::fight(float dt) {
    if (tutorialParent* canvas = tutParent.get()) canvas->transitionToShoot();
    const engine::Vec3 at = transform().position();
    if (!targetMode) {
        targetMode = true;
        // Drops the point left from the previous fight, so the call below draws one around the
        // present position.
        course_.stopFighting();
    }
    steering_->walkTo(
        course_.fightingPoint(scene(), runtime().random(), at, AI->remainingDistance()));
    waitForFinger(dt, 0.0f);
    const engine::Vec3 back = engine::normalized(lastPos - at);
    // The vector points back to where the pilot came from, and the negative scale turns it round:
    // moving along +x gives back.x = -1 and DirX = 50.
    anim->setFloat("DirX", animationDirectionScale * back.x);
    anim->setFloat("DirZ", animationDirectionScale * back.z);
    lastPos = at;
}

void AIOverride::walk(float dt) {
    if (tutorialParent* canvas = tutParent.get()) canvas->transitionToMove();
    targetMode = false;
    waitForFinger(dt, 1.0f);
    if (engine::Object* exit = target.get())
        steering_->walkTo(pilotCourse::exitPoint(exit->transform()));
}

// Going from 1 to 0 takes about a second. If the enemy is gone when the value is 0.4, the way back
// to 1 takes about 0.6 s. The last step may overshoot slightly, which is why holdsFire() tests for
// 0 or less.
void AIOverride::waitForFinger(float dt, float rest) {
    const bool travelling = rest > 0.0f ? FingerTransition < rest : FingerTransition > rest;
    if (travelling) {
        FingerTransition += rest > 0.0f ? dt : -dt;
        AI->speed = 0.0f;
    }
    anim->setBool("VectorZero", travelling);
}

void AIOverride::handOver() {
    handedOver_ = true;
    steering_->release();
    if (auto* steeringByStick = getComponent<movement>()) steeringByStick->AIDemo.reset();
    if (engine::Object* controls = gameManager::controlFreak.get()) controls->setActive(true);
    if (tutorialParent* canvas = tutParent.get()) {
        if (canvas->bigFinger) canvas->bigFinger->object().setActive(false);
        for (const auto& base : canvas->AITutJoystickBase)
            if (base) base->setActive(false);
        if (canvas->AITutMove) canvas->AITutMove->setActive(false);
        if (canvas->AITutShoot) canvas->AITutShoot->setActive(false);
    }
    // Comes last, after the body, the stick and the touch controls have been given back and the
    // canvas's pointers hidden.
    setEnabled(false);
}

}  // namespace game
