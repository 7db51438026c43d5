/*
 * Checks the matrices that partPose and bodyPose derive from a PoseInput by looking at where they
 * send a direction. limbDirection follows a hanging limb and bodyUp follows the body's up axis, so
 * the tests state outcomes such as "arm points along +z" rather than angles. The cases cover
 * aiming, running, standing, dying and diving, and then which state wins when several are set.
 */
#include "app/render/character_pose.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace app {
namespace {

using engine::BodyPart;

// Where a limb that hangs straight down points once posed.
glm::vec3 limbDirection(BodyPart part, const PoseInput& pose) {
    // A w of 0 leaves out the matrix's translation, so the result is a pure direction.
    return glm::vec3(partPose(part, pose) * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
}

glm::vec3 bodyUp(const PoseInput& pose) {
    return glm::vec3(bodyPose(pose) * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST(CharacterPose, AimingRaisesBothArmsForwardAndLeavesTheWeaponPointingAhead) {
    PoseInput aiming;
    aiming.aiming = true;
    for (BodyPart part : {BodyPart::rightArm, BodyPart::leftArm}) {
        EXPECT_GT(limbDirection(part, aiming).z, 0.9f) << engine::kBodyPartNames[int(part)];
    }
    EXPECT_GT(limbDirection(BodyPart::leftArm, aiming).x, 0.1f) << "the left hand reaches in";
    // The weapon's own pose must stay the identity whether aiming or not, so aiming adds no turn
    // of its own to it.
    for (PoseInput pose : {aiming, PoseInput{}}) {
        EXPECT_EQ(partPose(BodyPart::weapon, pose), glm::mat4(1.0f));
    }
}

TEST(CharacterPose, RunningSwingsLegsAndArmsInOpposition) {
    PoseInput running;
    running.moving = true;
    running.cycle = 0.25f;  // the stride's widest point
    glm::vec3 left = limbDirection(BodyPart::leftLeg, running);
    glm::vec3 right = limbDirection(BodyPart::rightLeg, running);
    EXPECT_GT(left.z, 0.4f);
    EXPECT_LT(right.z, -0.4f);
    EXPECT_LT(limbDirection(BodyPart::leftArm, running).z, 0.0f) << "opposite to its leg";
    // Half a cycle later the legs have changed places: the left one, forward at 0.25, now points
    // back.
    running.cycle = 0.75f;
    EXPECT_LT(limbDirection(BodyPart::leftLeg, running).z, -0.4f);
    // Column 3 of the matrix is its translation, so y is how far the body is lifted.
    EXPECT_GT(glm::vec3(bodyPose(running)[3]).y, 0.0f) << "the body bobs up mid-stride";
}

TEST(CharacterPose, StandingStillKeepsTheLegsStraight) {
    PoseInput idle;
    // The cycle sits at the widest stride while moving stays false, so a swing that ignored moving
    // would show here.
    idle.cycle = 0.25f;
    EXPECT_NEAR(limbDirection(BodyPart::leftLeg, idle).y, -1.0f, 1e-6f);
    EXPECT_NEAR(bodyUp(idle).y, 1.0f, 1e-6f);
}

struct BodyCase {
    const char* name;
    PoseInput pose;
    glm::vec3 up;  // where the body's up ends
};

class BodyPoseTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyPoseTest, TiltsTheWholeBody) {
    glm::vec3 up = bodyUp(GetParam().pose);
    // For unit vectors a dot product above 0.95 allows about 18 degrees of error. The diving
    // case's up, {0, 0.26, 0.97}, is some 15 degrees above horizontal.
    EXPECT_GT(glm::dot(up, GetParam().up), 0.95f)
        << GetParam().name << " up = " << up.x << ", " << up.y << ", " << up.z;
}

PoseInput deadFor(float seconds) {
    PoseInput p;
    p.dead = true;
    p.stateTime = seconds;
    return p;
}

PoseInput divingFor(float seconds) {
    PoseInput p;
    p.diving = true;
    p.stateTime = seconds;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    States, BodyPoseTest,
    ::testing::Values(BodyCase{"just_died", deadFor(0.0f), {0, 1, 0}},
                      BodyCase{"dead_lies_on_its_back", deadFor(1.0f), {0, 0, -1}},
                      BodyCase{"diving_flies_forward", divingFor(0.5f), {0, 0.26f, 0.97f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterPose, DeathOutranksEveryOtherState) {
    PoseInput p = deadFor(1.0f);
    p.aiming = true;
    p.diving = true;
    p.moving = true;
    EXPECT_LT(bodyUp(p).z, -0.9f);
    // Aiming alone puts this above 0.9, so staying below 0.5 shows that the aim was dropped.
    EXPECT_LT(limbDirection(BodyPart::rightArm, p).z, 0.5f) << "a dead character does not aim";
}

}  // namespace
}  // namespace app
