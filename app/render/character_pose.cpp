/*
 * Computes character animation as rotation matrices straight from a PoseInput, with no stored
 * state. One function turns single limbs, the other moves the whole body, and both test dead
 * before diving before the rest, so the two agree when several flags are set. Falls and dives ease
 * in over the state's time, while running and attacks follow the cycle position.
 */
#include "app/render/character_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace app {
namespace {

using engine::BodyPart;

glm::mat4 pitch(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::mat4 roll(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Eases from 0 to 1 over `seconds`.
float ease(float time, float seconds) {
    // Clamping holds the end pose once the time is over. A quarter of the way through, t = 0.25
    // gives 0.15625, a slow start.
    float t = std::clamp(time / seconds, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float swing(const PoseInput& pose) {
    return std::sin(pose.cycle * 2.0f * std::numbers::pi_v<float>);
}

// 0 .. 1 .. 0 over each swing: the arms come down hardest mid-cycle.
float strike(const PoseInput& pose) {
    // fmod keeps the sine positive in every cycle: 1.5 becomes 0.5 and gives 1, where the plain
    // sine would give -1.
    return std::sin(std::fmod(pose.cycle, 1.0f) * std::numbers::pi_v<float>);
}

bool isLeft(BodyPart part) {
    return part == BodyPart::leftArm || part == BodyPart::leftLeg;
}

}  // namespace

glm::mat4 partPose(BodyPart part, const PoseInput& pose) {
    float side = isLeft(part) ? -1.0f : 1.0f;  // arms splay outward about z
    if (pose.dead) {
        float t = ease(pose.stateTime, 0.4f);
        if (part == BodyPart::leftArm || part == BodyPart::rightArm) return roll(side * 70.0f * t);
        return glm::mat4(1.0f);
    }
    if (pose.diving) {
        float t = ease(pose.stateTime, 0.15f);
        switch (part) {
            case BodyPart::leftArm:
            case BodyPart::rightArm:
                return pitch(-160.0f * t);  // reaching ahead
            case BodyPart::leftLeg:
            case BodyPart::rightLeg:
                return pitch(15.0f * t);
            default:
                return glm::mat4(1.0f);
        }
    }
    // The legs get opposite signs. At cycle 0.25 the left leg is at -35 degrees, forward, and the
    // right at 35; the arms below counter them, the right one forward at -40.
    float legSwing = pose.moving ? 35.0f * swing(pose) : 0.0f;
    switch (part) {
        case BodyPart::leftLeg:
            return pitch(-legSwing);
        case BodyPart::rightLeg:
            return pitch(legSwing);
        case BodyPart::rightArm:
            // The order of tests is the priority: attacking hides aiming, which hides reloading,
            // which hides the running swing. Over an attack this arm goes from -40 to -140 degrees
            // and back.
            if (pose.attacking) return pitch(-40.0f - 100.0f * strike(pose));
            if (pose.aiming) return pitch(-85.0f);
            if (pose.reloading) return pitch(-35.0f);
            return pitch(pose.moving ? -30.0f * swing(pose) - 10.0f : -8.0f);
        case BodyPart::leftArm:
            if (pose.attacking) return pitch(-40.0f - 60.0f * strike(pose)) * roll(15.0f);
            if (pose.aiming) return pitch(-75.0f) * roll(20.0f);
            if (pose.reloading) return pitch(-50.0f) * roll(25.0f);
            return pitch(pose.moving ? 30.0f * swing(pose) - 10.0f : -8.0f);
        default:
            return glm::mat4(1.0f);
    }
}

glm::mat4 bodyPose(const PoseInput& pose) {
    if (pose.dead) {
        // Falls backward about the heels onto the ground.
        return pitch(-88.0f * ease(pose.stateTime, 0.4f));
    }
    if (pose.diving) {
        float t = ease(pose.stateTime, 0.15f);
        // The tilt applies first and the lift second, so the body rises straight up and not along
        // its tilted axis.
        return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.35f * t, 0.0f)) * pitch(75.0f * t);
    }
    if (pose.moving) {
        // The absolute value gives two bobs per cycle, one for each step.
        float bob = 0.05f * std::abs(swing(pose));
        return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, bob, 0.0f)) *
               pitch(pose.aiming ? 4.0f : 10.0f);
    }
    return glm::mat4(1.0f);
}

}  // namespace app
