#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kEnemyLayer = 9;

// On the emitter's object: writes down each hit object and the events it reads for it.
class HitLog : public Behaviour {
  public:
    std::vector<std::string> hits;
    std::vector<ParticleCollisionEvent> events;
    bool destroyHits = false;
    void onParticleCollision(Object& other) override {
        hits.push_back(other.name());
        getComponent<ParticleEmitter>()->collisionEvents(other, events);
        if (destroyHits) scene().destroy(other);
    }
};

// A gun at the origin firing single bullets along +Z at 20 m/s; an enemy ball (kinematic body,
// "Enemy" layer) 10 m ahead, a wall 20 m ahead.
class BulletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetLayerNames();
        defineLayer(kEnemyLayer, "Enemy");
        Object& gunObject = scene.createObject("gun");
        gun = &gunObject.addComponent<ParticleEmitter>();
        gun->coneAngle = 0.0f;
        gun->startSpeed = 20.0f;
        gun->startLifetime = 3.0f;
        gun->collides = true;
        gun->bursts = {{0.0f, 1}};
        log = &gunObject.addComponent<HitLog>();

        Object& enemy = scene.createObject("enemy");
        enemy.transform().setPosition({0.0f, 0.0f, 10.0f});
        enemy.setLayer(kEnemyLayer);
        enemy.addComponent<SphereCollider>().radius = 1.0f;
        enemy.addComponent<RigidBody>().setKinematic(true);

        Object& wall = scene.createObject("wall");
        wall.transform().setPosition({0.0f, 0.0f, 20.0f});
        wall.addComponent<BoxCollider>().size = {10.0f, 10.0f, 1.0f};
    }
    void TearDown() override { resetLayerNames(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.step(0.02);
    }

    Runtime runtime;
    Scene& scene = runtime.scene();
    ParticleEmitter* gun = nullptr;
    HitLog* log = nullptr;
};

TEST_F(BulletTest, HitReportsTheObjectAndThePointNormalAndVelocity) {
    gun->play();
    frames(30);
    ASSERT_EQ(log->hits, std::vector<std::string>{"enemy"});
    ASSERT_EQ(log->events.size(), 1u);
    const ParticleCollisionEvent& hit = log->events[0];
    EXPECT_LT(glm::distance(hit.intersection, Vec3{0.0f, 0.0f, 9.0f}), 1e-4f);
    EXPECT_LT(glm::distance(hit.normal, -kForward), 1e-5f);
    EXPECT_LT(glm::distance(hit.velocity, Vec3{0.0f, 0.0f, 20.0f}), 1e-4f);
    EXPECT_EQ(hit.object->name(), "enemy");
    EXPECT_EQ(gun->particleCount(), 0u);  // the bullet ended there
}

TEST_F(BulletTest, OnlyTheChosenLayersAreHitAndNeverTriggers) {
    gun->collidesWith = kAllLayers & ~layerBit(kEnemyLayer);
    Object& zone = scene.createObject("zone");
    zone.transform().setPosition({0.0f, 0.0f, 5.0f});
    auto& trigger = zone.addComponent<SphereCollider>();
    trigger.radius = 2.0f;
    trigger.isTrigger = true;
    gun->play();
    frames(60);
    EXPECT_EQ(log->hits, std::vector<std::string>{"wall"});
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_NEAR(log->events[0].intersection.z, 19.5f, 1e-4f);
}

TEST_F(BulletTest, BulletsInFlightAfterStopStillHitAndEachObjectIsToldOncePerFrame) {
    gun->coneRadius = 0.5f;
    gun->bursts = {{0.0f, 8}};
    gun->play();
    frames(1);
    gun->stop();
    frames(40);
    // All eight land on the enemy in the same frame: one call, eight events.
    EXPECT_EQ(log->hits, std::vector<std::string>{"enemy"});
    EXPECT_EQ(log->events.size(), 8u);
}

TEST_F(BulletTest, HitsTheBodysObjectAndFollowsMovingEnemies) {
    // The enemy's collider sits on a child; the body's object is the one reported.
    Object& enemy = *scene.find("enemy");
    Object& head = enemy.createChild("head");
    head.transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    head.setLayer(kEnemyLayer);
    head.addComponent<SphereCollider>().radius = 0.5f;
    enemy.transform().setPosition({-3.0f, 0.0f, 10.0f});  // the head is now on the line
    gun->play();
    frames(30);
    EXPECT_EQ(log->hits, std::vector<std::string>{"enemy"});
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].collider->object().name(), "head");
    EXPECT_NEAR(log->events[0].intersection.z, 9.5f, 1e-4f);
}

TEST_F(BulletTest, AHandlerMayDestroyWhatWasHit) {
    log->destroyHits = true;
    gun->looping = true;
    gun->setDuration(0.2f);
    gun->play();
    frames(100);
    // The enemy went with the first bullet; the later ones fly on to the wall, which goes too.
    EXPECT_EQ(log->hits, (std::vector<std::string>{"enemy", "wall"}));
    EXPECT_EQ(scene.find("enemy"), nullptr);
    EXPECT_EQ(scene.find("wall"), nullptr);
}

TEST_F(BulletTest, LevelMeshesAreHit) {
    Object& ramp = scene.createObject("ramp");
    ramp.transform().setPosition({0.0f, 0.0f, 4.0f});
    ramp.addComponent<MeshCollider>().setMesh(
        {{-2.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f}, {0.0f, 2.0f, 0.0f}}, {0, 1, 2});
    gun->play();
    frames(20);
    EXPECT_EQ(log->hits, std::vector<std::string>{"ramp"});
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_NEAR(log->events[0].intersection.z, 4.0f, 1e-4f);
}

TEST_F(BulletTest, ABulletBornInsideAColliderHitsItWhereItStartsButNotItsOwnBody) {
    // The muzzle is pressed into an enemy hugging the shooter, whose own capsule holds it too.
    Object& shooter = scene.createObject("shooter");
    shooter.addComponent<SphereCollider>().radius = 1.0f;
    shooter.addComponent<RigidBody>().setKinematic(true);
    scene.find("gun")->transform().setParent(&shooter.transform());
    Object& hugger = *scene.find("enemy");
    hugger.transform().setPosition({0.0f, 0.0f, 0.5f});
    gun->play();
    frames(1);
    ASSERT_EQ(log->hits, std::vector<std::string>{"enemy"});
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_LT(glm::distance(log->events[0].intersection, Vec3{0.0f}), 1e-5f);
    EXPECT_LT(glm::distance(log->events[0].normal, -kForward), 1e-5f);
    EXPECT_EQ(gun->particleCount(), 0u);

    // Away from the enemy, the shooter's own shape lets its bullets out to the wall.
    hugger.transform().setPosition({5.0f, 0.0f, 10.0f});
    log->hits.clear();
    gun->play();
    frames(60);
    EXPECT_EQ(log->hits, std::vector<std::string>{"wall"});
}

}  // namespace
}  // namespace engine
