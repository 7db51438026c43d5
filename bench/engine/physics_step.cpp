// Physics step cost: 500 dynamic spheres falling onto a floor through 20 trigger boxes, stepped
// 300 times (6 s of game time at 0.02 s), through our layer (a runtime frame: sync, Bullet step,
// transforms written back, trigger entries told to behaviours) and the same scene in raw Bullet
// (step, positions read, trigger contacts found from the manifolds). Target: our layer within
// 10 % of raw Bullet. Rounds alternate; the median of each is reported.

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Runs one falling-sphere scene twice per round, once in raw Bullet and once through the engine
// layer, and compares the time per step. Both builders take their positions from the same two
// functions and use matching sizes, so a change to one scene must be made in the other too. Each
// builder times only its stepping loop and counts trigger entries into the caller's integer; the
// two printed counts show whether both sides did similar work.
constexpr int kSpheres = 500;
constexpr int kTriggers = 20;
constexpr int kSteps = 300;
constexpr int kRounds = 7;
constexpr float kStep = 0.02f;

engine::Vec3 spherePosition(int i) {
    const float jitter = static_cast<float>((i * 7) % 5) * 0.03f;
    return {static_cast<float>(i % 10) * 1.2f - 6.0f + jitter,
            1.0f + static_cast<float>(i / 100) * 1.2f,
            static_cast<float>((i / 10) % 10) * 1.2f - 6.0f - jitter};
}

// Four rows of five, 3 apart and centred on the origin; with boxes 2 high, each zone reaches from
// the floor's top at y = 0 up to y = 2.
engine::Vec3 triggerPosition(int i) {
    return {static_cast<float>(i % 5) * 3.0f - 6.0f, 1.0f, static_cast<float>(i / 5) * 3.0f - 4.5f};
}

class EntryCounter : public engine::Behaviour {
  public:
    // Has to be set before a trigger event arrives, as the handler does not check it; all zones
    // share the caller's counter.
    int* entries = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*entries; }
};

double ourLayer(int& entries) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();
    engine::Object& floor = scene.createObject("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    for (int i = 0; i < kTriggers; ++i) {
        engine::Object& zone = scene.createObject("zone");
        zone.transform().setPosition(triggerPosition(i));
        auto& box = zone.addComponent<engine::BoxCollider>();
        box.size = engine::Vec3{2.0f};
        box.isTrigger = true;
        zone.addComponent<EntryCounter>().entries = &entries;
    }
    for (int i = 0; i < kSpheres; ++i) {
        engine::Object& ball = scene.createObject("ball");
        ball.transform().setPosition(spherePosition(i));
        ball.addComponent<engine::SphereCollider>().radius = 0.5f;
        ball.addComponent<engine::RigidBody>();
    }
    runtime.step(0.0);  // registers everything
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        runtime.step(kStep);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same scene with Bullet alone, set up as our layer sets it up.
double rawBullet(int& entries) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // A Bullet global: the value applies to the whole process, not just to this world.
    gDeactivationTime = 0.5f;
    // Shapes come before the objects that point at them, so they are destroyed later.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;

    // Bullet takes half extents, so this is the 60 x 1 x 60 floor of the other scene.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(30.0f, 0.5f, 30.0f)));
    auto floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(shapes.back().get());
    floor->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
    floor->setFriction(0.6f);
    world.addCollisionObject(floor.get());
    objects.push_back(std::move(floor));
    std::set<const btCollisionObject*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f)));
        auto zone = std::make_unique<btCollisionObject>();
        zone->setCollisionShape(shapes.back().get());
        const engine::Vec3 p = triggerPosition(i);
        zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // Without contact response Bullet still records the contacts but does not push the
        // spheres, so they fall through the zone.
        zone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(zone.get(), btBroadphaseProxy::SensorTrigger,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        triggers.insert(zone.get());
        objects.push_back(std::move(zone));
    }
    for (int i = 0; i < kSpheres; ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        btVector3 inertia;
        // For a solid sphere this gives 0.4 * 1 * 0.5^2 = 0.1 on each axis; a zero inertia would
        // keep the spheres from rolling.
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        auto body = std::make_unique<btRigidBody>(info);
        const engine::Vec3 p = spherePosition(i);
        // The body has no motion state to supply a pose, so it is placed by hand, before the world
        // computes its bounds on adding it.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addRigidBody(body.get());
        bodies.push_back(body.get());
        objects.push_back(std::move(body));
    }
    std::vector<engine::Vec3> positions(bodies.size());
    std::set<std::pair<const void*, const void*>> touching;
    std::set<std::pair<const void*, const void*>> now;
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s) {
        // With zero substeps allowed, Bullet takes exactly one step of the given length instead of
        // accumulating time and interpolating.
        world.stepSimulation(kStep, 0, kStep);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // A sleeping body has not moved, so its last stored position still holds.
            if (!bodies[i]->isActive()) continue;
            const btVector3& o = bodies[i]->getWorldTransform().getOrigin();
            positions[i] = {o.x(), o.y(), o.z()};
        }
        now.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            // When both sides respond this is an ordinary collision; a trigger pair has one side
            // that does not.
            if (manifold.getBody0()->hasContactResponse() &&
                manifold.getBody1()->hasContactResponse()) {
                continue;
            }
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                // A manifold can hold points that are close but still apart, so only a distance of
                // zero or less counts as touching; one such point settles the pair.
                if (manifold.getContactPoint(p).getDistance() <= 0.0f) {
                    now.insert({manifold.getBody0(), manifold.getBody1()});
                    break;
                }
            }
        }
        // An entry is a pair touching now but not in the step before. A sphere inside a zone
        // during steps 10 to 14 counts once, at step 10, and again only if it leaves and returns.
        for (const auto& pair : now)
            entries += touching.count(pair) == 0 ? 1 : 0;
        touching.swap(now);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The world outlives the containers declared after it, so it must let go of these objects
    // before they are freed.
    for (btRigidBody* body : bodies)
        world.removeRigidBody(body);
    for (const auto& object : objects)
        world.removeCollisionObject(object.get());
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> raw;
    std::vector<double> ours;
    int rawEntries = 0;
    int ourEntries = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Reset each round, so the printed counts are those of the last round, not a sum.
        rawEntries = 0;
        ourEntries = 0;
        raw.push_back(rawBullet(rawEntries));
        ours.push_back(ourLayer(ourEntries));
    }
    const double rawStep = median(raw) / kSteps * 1e3;
    const double ourStep = median(ours) / kSteps * 1e3;
    std::printf("physics step, %d dynamic spheres and %d triggers, %d steps, median of %d rounds\n",
                kSpheres, kTriggers, kSteps, kRounds);
    std::printf("  raw Bullet: %.3f ms per step (%d trigger entries)\n", rawStep, rawEntries);
    std::printf("  our layer:  %.3f ms per step (%d trigger entries)\n", ourStep, ourEntries);
    // A ratio of 1.1 prints as +10.0 %, and a negative figure means our layer was faster.
    std::printf("  overhead:   %+.1f %% (target <= 10 %%)\n", (ourStep / rawStep - 1.0) * 100.0);
    return 0;
}
