#include "game/run/map_trigger.h"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

class MapTriggerTest : public testing::LevelFixture {
  protected:
    void SetUp() override {
        useLevel(3, {{0, 0, {}}, {2, 1, {enemy}}, {0, 0, {}}});
        mapTrigger::triggerNumber = 5;
        enterLevel(3);
    }
    engine::Vec3 triggerCentre() { return block(0).trigger->transform().position(); }
};

TEST_F(MapTriggerTest, ThePlayerWalkingInStartsTheNextWaveOnce) {
    EXPECT_EQ(mapTrigger::triggerNumber, 0) << "reset when the level's triggers start";
    step(64);
    generator().player->transform().setPosition(triggerCentre());
    step(3);
    EXPECT_EQ(generator().currentWave, 1);
    EXPECT_EQ(generator().enemyCount, 1) << "the wave's first enemy came the frame after";
    EXPECT_FALSE(block(0).trigger) << "the used trigger is gone";
    step(10);
    EXPECT_EQ(generator().currentWave, 1) << "standing on does not start another wave";
}

TEST_F(MapTriggerTest, APlayerWithTwoCollidersStartsOneWave) {
    engine::Object& shield = generator().player->createChild("shield");
    shield.addComponent<engine::SphereCollider>().radius = 0.6f;
    generator().player->transform().setPosition(triggerCentre());
    step(3);
    EXPECT_EQ(generator().currentWave, 1);
}

TEST_F(MapTriggerTest, OtherBodiesPassThroughWithoutStartingAWave) {
    engine::Object& crate = runtime.scene().createObject("crate");
    crate.transform().setPosition(triggerCentre());
    crate.addComponent<engine::SphereCollider>().radius = 0.4f;
    crate.addComponent<engine::RigidBody>().setKinematic(true);
    step(5);
    EXPECT_EQ(generator().currentWave, 0);
    EXPECT_TRUE(block(0).trigger);
}

}  // namespace
}  // namespace game
