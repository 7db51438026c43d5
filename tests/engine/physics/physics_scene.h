#pragma once
// A headless runtime with helpers to place colliders and bodies, and a behaviour that writes
// down the trigger entries its object is told about.

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"

#include <string>
#include <vector>

namespace engine::testing {

// Writes "<other object's name>" for each trigger entry its object is told about.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entries;
    void onTriggerEnter(Collider& other) override { entries.push_back(other.object().name()); }
};

class PhysicsScene {
  public:
    static constexpr double kStep = 0.02;  // one physics step per frame

    Runtime runtime;
    Scene& scene = runtime.scene();
    PhysicsWorld& world = PhysicsWorld::of(runtime.scene());

    void steps(int count) {
        for (int i = 0; i < count; ++i)
            runtime.step(kStep);
    }

    Object& object(const std::string& name, Vec3 position, Object* parent = nullptr) {
        Object& o = scene.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    Object& sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        Object& o = object(name, position);
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    Object& box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        Object& o = object(name, position);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    // A 100 x 1 x 100 floor whose top is at y = 0.
    Object& floor() { return box("floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }
    // A dynamic ball of mass 1; without gravity unless asked.
    RigidBody& ball(const std::string& name, Vec3 position, float radius = 0.5f,
                    bool gravity = false) {
        RigidBody& body = sphere(name, position, radius).addComponent<RigidBody>();
        body.setUseGravity(gravity);
        return body;
    }
    TriggerLog& log(Object& o) { return o.addComponent<TriggerLog>(); }
};

}  // namespace engine::testing
