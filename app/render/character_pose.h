#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/body_part.h"

namespace app {

// What a character is doing, as far as its look is concerned.
struct PoseInput {
    bool dead = false;
    bool diving = false;
    bool aiming = false;     // facing and firing at a target
    bool reloading = false;  // also while swapping weapons
    bool attacking = false;  // a melee or throwing swing of the arms
    bool moving = false;
    float stateTime = 0.0f;  // seconds since the current of dead/diving began
    float cycle = 0.0f;      // running or attack cycle position (1 = one stride or swing)
};

// Extra rotation of one body part about its joint (its object's origin), in the part's
// local frame. Limbs hang along -y and swing about x; a negative angle swings forward (+z).
// The weapon keeps its placement (held ahead, it moves with the body only): the arms reach
// for it when aiming.
glm::mat4 partPose(engine::BodyPart part, const PoseInput& pose);

// Movement of the whole body in the character root's local frame: leaning while running,
// flying flat in a dive, lying on the back when dead.
glm::mat4 bodyPose(const PoseInput& pose);

}  // namespace app
