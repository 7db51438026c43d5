/*
 * Moves the player from stick input and decides each frame whether it fires at a target. update
 * settles the fire flag first, feeds the animator, sets the body's velocity, leaves facing and
 * dives to steer, and finally switches the health bars. diveCountdown links steer back to update:
 * starting a dive sets it to zero, which keeps the fire flag off until diveDuration has passed.
 * keepOnTheFloor remembers the last footing and returns a fallen player to it or to walkable
 * ground nearby.
 */
#include "game/combat/movement.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/runtime.h"
#include "engine/ui/slider.h"
#include "game/combat/player_properties.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/combat/tutorial_pilot.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

// The walkable point on the level of `feet` nearest to them, searched in rings a metre apart
// out to `reach`: where the player stood may be inside a wall (the mesh keeps clear of walls),
// and a nearest-point query from there prefers the mesh on the wall's top.
std::optional<engine::Vec3> walkablePointNear(const engine::NavWorld& nav, engine::Vec3 feet,
                                              float reach) {
    constexpr int directions = 8;
    constexpr float levelTolerance = 0.75f;
    // Ring 0 is the single point at the feet and each further ring has eight, so a reach of 10
    // costs at most 81 queries.
    for (int ring = 0; ring <= static_cast<int>(reach); ++ring) {
        std::optional<engine::Vec3> nearest;
        for (int k = 0; k < (ring == 0 ? 1 : directions); ++k) {
            const float angle =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / directions;
            const engine::Vec3 probe = feet + engine::Vec3{std::cos(angle), 0.0f, std::sin(angle)} *
                                                  static_cast<float>(ring);
            const auto hit = nav.samplePosition(probe, levelTolerance);
            // Distance is measured from the feet, not from the probe, since a probe's answer may
            // lie well off the ring.
            if (hit && (!nearest ||
                        engine::length(hit->position - feet) < engine::length(*nearest - feet)))
                nearest = hit->position;
        }
        // The first ring with an answer ends the search, so farther rings are tried only when the
        // nearer ones found nothing.
        if (nearest) return nearest;
    }
    return std::nullopt;
}

}  // namespace

void movement::awake() {
    engine::Object& self = object();
    isAlive = true;
    movable = true;
    anim = &self.requiredComponent<engine::Animator>("movement", "an Animator");
    rb = &self.requiredComponent<engine::RigidBody>("movement", "a RigidBody");
    shootingScript = &self.requiredComponent<shooting>("movement", "a shooting behaviour");
    player_ = &self.requiredComponent<playerProperties>("movement", "playerProperties");
    targeting_ = &self.requiredComponent<targeting>("movement", "a targeting behaviour");
    mainCamera = engine::Camera::main(runtime());
    // At other difficulties AIDemo stays empty and fireHeld depends on the button alone.
    if (gameManager::difficultyModifier == 0) AIDemo = self.getComponent<tutorialPilot>();
}

int32_t movement::pace(int32_t speed) {
    // Multiplied in 64 bits so that a huge speed is clamped instead of overflowing: 5 gives 100,
    // 30 gives 300 and 150 gives 999.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{speed} * 10, minPace, maxPace));
}

bool movement::fireHeld() const {
    if (runtime().input().getButton("Fire1")) return true;
    return AIDemo && AIDemo->holdsFire();
}

engine::Transform& movement::cameraGround(const engine::Transform& obj) {
    if (!newTransform) newTransform = &scene().createObject("cameraGround");
    engine::Transform& ground = newTransform->transform();
    const engine::Vec3 player = transform().position();
    const engine::Vec3 from = obj.position();
    // Sharing the player's height keeps the view direction level, so the camera's pitch does not
    // tilt the motion. A camera at (3, 9, -4) and a player at (3, 1, 6) put the object at (3, 1,
    // -4), looking along +z.
    ground.setPosition({from.x, player.y, from.z});
    ground.lookAt(player);
    return ground;
}

engine::Vec3 movement::cameraRelative(engine::Vec3 stickDirection) {
    // Without a camera the stick moves in world axes.
    if (!mainCamera) return stickDirection;
    return cameraGround(mainCamera->transform()).transformDirection(stickDirection);
}

bool movement::IsGrounded() const {
    auto* world = scene().findModule<engine::PhysicsWorld>();
    // Without a physics world the player counts as airborne.
    if (!world) return false;
    // The ray starts inside the player's own capsule, which a cast does not hit.
    return world->raycast(transform().position(), {0.0f, -1.0f, 0.0f}, distToGround + 0.1f)
        .has_value();
}

void movement::raiseTargetingMode(bool mode) {
    // The focus point first: the camera listeners read it.
    targeting_->computeFocusPoint();
    targetingMode.raise(mode);
}

void movement::faceFlat(engine::Vec3 point) {
    const engine::Vec3 own = transform().position();
    // The target is taken at the player's own height, so the character turns without leaning up or
    // down.
    transform().lookAt({point.x, own.y, point.z});
}

void movement::update() {
    const float dt = runtime().time().deltaTime();
    const float step = runtime().time().fixedDeltaTime();
    const bool recharging = shootingScript->isReloading;
    // The level's camera may be made after the player.
    if (!mainCamera) mainCamera = engine::Camera::main(runtime());

    // diveCountdown starts at zero and advances only in steer's last branch, so firing is held
    // back for diveDuration after creation just as after a dive.
    fireFlag_ = fireHeld() && gameManager::nearestEnemy && isAlive && diveCountdown > diveDuration;
    const bool fire = fireFlag_;

    const engine::Input& input = runtime().input();
    const engine::Vec3 stick{input.getAxisRaw("Horizontal"), 0.0f, input.getAxisRaw("Vertical")};
    const bool still = stick == engine::Vec3{0.0f};
    // A diagonal of (1, 0, 1) becomes about (0.71, 0, 0.71), so it is no faster than a straight
    // push.
    const engine::Vec3 direction = engine::normalized(stick);
    const engine::Vec3 relative = cameraRelative(direction);
    if (!still) {
        isMoving = true;
        lastDir = relative;
    } else {
        diveTimer = 0.0f;
        isMoving = false;
    }

    anim->setBool("TargetMode", fire && !recharging);
    anim->setFloat("DirX", movable ? direction.x : 0.0f);
    anim->setFloat("DirZ", movable ? direction.z : 0.0f);
    anim->setBool("VectorZero", movable ? still : true);

    if (isMoving) {
        diveTimer += dt;
        // Releasing the stick zeroes diveTimer but leaves this flag as last set, and steer reads
        // it then: a push of 0.1 seconds ends as a dive, one of 0.4 does not.
        diveReady = !input.stickIsDigital() && diveTimer < flickSeconds;
    }
    if (input.getButtonDown("Dive")) diveKeyed_ = true;

    const int32_t p = pace(player_->speed);
    anim->setFloat("speed", step * static_cast<float>(p));
    // The fixed step is a constant scale here, not elapsed time, so the velocity does not vary
    // with the frame rate. A step of 0.02 and a speed of 30 give 6, or 12 when the pace is doubled
    // below.
    engine::Vec3 motion = relative * (step * static_cast<float>(p));
    // Neither firing at a target nor recharging: twice the pace.
    if (!fire && !recharging) motion *= 2.0f;

    const bool grounded = IsGrounded();
    keepOnTheFloor(grounded);
    if (!grounded) {
        // Replaces the whole velocity, so the stick has no effect in the air and the fall does not
        // gather speed.
        if (isAlive && movable) rb->setVelocity({0.0f, -1.0f, 0.0f});
        raiseTargetingMode(false);
    } else if (isAlive && movable) {
        rb->setVelocity({motion.x, 0.0f, motion.z});
        raiseTargetingMode(fire);
        steer(motion, recharging);
    } else {
        raiseTargetingMode(false);
    }
    showHealthBars();
}

void movement::keepOnTheFloor(bool grounded) {
    if (!isAlive) return;
    const engine::Vec3 at = transform().position();
    if (grounded) {
        footing_ = at;
        return;
    }
    // A footing at height 5 brings the player back at height 2 or lower. Before the first footing
    // there is nowhere to return to.
    if (!footing_ || at.y > footing_->y - fallLimit) return;
    engine::Vec3 back = *footing_;
    if (const auto* nav = scene().findModule<engine::NavWorld>()) {
        // footing_ holds the object's origin, while the search works from the feet, hence the
        // offset. The result keeps the footing's height, and if no walkable point is found the
        // footing itself is used.
        const engine::Vec3 feet{back.x, back.y - distToGround, back.z};
        if (auto point = walkablePointNear(*nav, feet, footingReach))
            back = {point->x, footing_->y, point->z};
    }
    transform().setPosition(back);
    rb->setVelocity(engine::Vec3{0.0f});
}

void movement::steer(engine::Vec3 motion, bool recharging) {
    const float dt = runtime().time().deltaTime();
    if (fireFlag_ && !recharging) {
        // Firing takes precedence over diving, so a pressed dive stays pending until the fire flag
        // drops or recharging begins.
        if (engine::Object* enemy = gameManager::nearestEnemy.get()) {
            faceFlat(enemy->transform().position());
        }
    } else if ((!isMoving && diveReady) || diveKeyed_) {
        // A keyed dive from standing goes the way the character faces.
        const engine::Vec3 toward = isMoving || !diveKeyed_ ? lastDir : transform().forward();
        // Root motion stays on for the dive, until the last branch sees diveCountdown pass
        // diveDuration. Clearing both dive flags below makes one flick or key press start one
        // dive.
        anim->applyRootMotion = true;
        faceFlat(transform().position() + toward);
        anim->setTrigger("Dive");
        diveCountdown = 0.0f;
        diveReady = false;
        diveKeyed_ = false;
    } else {
        diveCountdown += dt;
        if (diveCountdown > diveDuration) {
            isDiving = false;
            faceFlat(transform().position() + motion);
            anim->applyRootMotion = false;
        } else {
            isDiving = true;
        }
    }
}

void movement::showHealthBars() const {
    // The player's bar stays up the whole level: its health matters between waves too.
    if (engine::ui::Slider* bar = gameManager::playerHPSlider.get()) bar->object().setActive(true);
    if (engine::ui::Slider* bar = gameManager::enemyHPSlider.get()) {
        // The enemy bar shows while firing at a nearest enemy, and also without firing while an
        // enemy is locked.
        bar->object().setActive((gameManager::nearestEnemy && fireFlag_) ||
                                targeting_->lockedEnemy);
    }
}

}  // namespace game
