#pragma once

#include <array>
#include <string_view>

namespace engine {

// The pieces of a simple character model. The renderer swings, raises and tilts them about
// their own object's origin (the joint: hip for legs, shoulder for arms, neck for the head).
enum class BodyPart { none, torso, head, leftArm, rightArm, leftLeg, rightLeg, weapon };

inline constexpr int kBodyPartCount = 8;

inline constexpr std::array<std::string_view, kBodyPartCount> kBodyPartNames{
    "none", "torso", "head", "leftArm", "rightArm", "leftLeg", "rightLeg", "weapon"};

}  // namespace engine
