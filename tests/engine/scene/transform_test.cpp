/*
 * Tests how a Transform derives world values from its parent and keeps the hierarchy consistent.
 * Writing a world value stores the matching local one, and later changes to the parent show up in
 * the child. Reparenting either preserves the world placement or keeps the local values, refuses
 * cycles, and switches behaviours on or off along with the new parent.
 */
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TransformTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two objects below are made from it, and members are
    // initialised in order of declaration.
    Runtime runtime;
    Object& parent = runtime.scene().createObject("parent");
    Object& child = parent.createChild("child");
};

TEST_F(TransformTest, WorldValuesFollowTheParent) {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's forward is +X now; one local unit forward is two world units (scale 2).
    EXPECT_TRUE(approxEqual(child.transform().position(), Vec3{12, 0, 0}));
    EXPECT_TRUE(approxEqual(child.transform().forward(), kRight));
    EXPECT_TRUE(approxEqual(child.transform().lossyScale(), Vec3{2, 2, 2}));
    // Moving the parent later moves the child (cached world values are refreshed).
    parent.transform().translate({0, 5, 0});
    EXPECT_TRUE(approxEqual(child.transform().position(), Vec3{12, 5, 0}));
    // Setting the world position of the child works through the parent's placement: world -Z
    // is the parent's local +X after the turn, halved by the scale.
    child.transform().setPosition({10, 5, -4});
    // From the parent at {10,5,0} the offset is {0,0,-4}: 4 units along the parent's local +X,
    // halved to 2.
    EXPECT_TRUE(approxEqual(child.transform().localPosition(), Vec3{2, 0, 0}));
    // The point given is the child's own position, which is the origin of its local space.
    EXPECT_TRUE(approxEqual(child.transform().inverseTransformPoint(Vec3{10, 5, -4}), Vec3{0}));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Object& other = runtime.scene().createObject("other");
    other.transform().setPosition({0, 3, 0});
    other.transform().setRotation(euler(0, 180, 0));
    child.transform().setPosition({1, 0, 0});
    child.transform().setParent(&other.transform(), true);
    EXPECT_TRUE(approxEqual(child.transform().position(), Vec3{1, 0, 0}));
    // The world offset {1,-3,0} from the new parent, turned by 180 degrees about Y, becomes
    // {-1,-3,0}.
    EXPECT_TRUE(approxEqual(child.transform().localPosition(), Vec3{-1, -3, 0}));
    // With false the local values stay as they are and become world values, so the child jumps to
    // {-1,-3,0}. The roots are then parent, other and child.
    child.transform().setParent(nullptr, false);
    EXPECT_TRUE(approxEqual(child.transform().position(), Vec3{-1, -3, 0}));
    EXPECT_EQ(runtime.scene().rootObjects().size(), 3u);
    EXPECT_EQ(parent.transform().childCount(), 0u);
}

TEST_F(TransformTest, RefusesCyclesAndReportsTheNames) {
    try {
        parent.transform().setParent(&child.transform());
        // Reached when setParent() does not throw; without it the test would pass although nothing
        // was refused.
        FAIL() << "a cycle was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'parent'"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("'child'"), std::string::npos);
    }
    EXPECT_THROW(child.transform().setParent(&child.transform()), std::invalid_argument);
    EXPECT_THROW((void)parent.transform().child(3), std::out_of_range);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    struct Flag : Behaviour {
        int enables = 0, disables = 0;
        void onEnable() override { ++enables; }
        void onDisable() override { ++disables; }
    };
    Object& sleeper = runtime.scene().createObject("sleeper");
    sleeper.setActive(false);
    auto& flag = child.addComponent<Flag>();
    child.transform().setParent(&sleeper.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(flag.disables, 1);
    child.transform().setParent(&parent.transform());
    EXPECT_TRUE(child.activeInHierarchy());
    // One enable from addComponent and one from the return to an active parent. The child's own
    // active flag was never touched.
    EXPECT_EQ(flag.enables, 2);
}

TEST_F(TransformTest, LookAtAndFindByPath) {
    Object& grandchild = child.createChild("tip");
    EXPECT_EQ(parent.transform().find("child/tip"), &grandchild.transform());
    EXPECT_EQ(parent.transform().find("child/none"), nullptr);
    // A path starts at the direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(parent.transform().find("tip"), nullptr);
    parent.transform().lookAt(Vec3{0, 0, -5});
    EXPECT_TRUE(approxEqual(parent.transform().forward(), Vec3{0, 0, -1}));
    EXPECT_TRUE(approxEqual(parent.transform().up(), kUp));
    const Quat before = parent.transform().rotation();
    parent.transform().lookAt(parent.transform().position());  // no direction: unchanged
    // Compared exactly, since the rotation must be left alone and not computed anew.
    EXPECT_EQ(parent.transform().rotation(), before);
}

}  // namespace
}  // namespace engine
