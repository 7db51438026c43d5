#pragma once

#include <functional>
#include <memory>

#include "../combat/player_fixture.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_file.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_surface.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/template.h"
#include "game/content/content_file.h"
#include "game/enemies/enemy_pathing.h"
#include "game/enemies/enemy_properties.h"

namespace game::testing {

// The shipped player on a 100 x 100 m walkable floor, and enemies made of the parts every enemy
// has: a capsule, a kinematic rigid body, a navigation agent, the enemy animator, the record and
// the pathing. `designer` sets designer values before the enemy is created.
class EnemyFixture : public PlayerFixture {
  protected:
    using Designer = std::function<void(engine::Object& root)>;

    void makeLevel() { makeFloor().addComponent<engine::NavSurface>().buildNavMesh(); }

    engine::Object& makeEnemy(engine::Vec3 position, const Designer& designer = {}) {
        const engine::Template recipe("enemy", [&](engine::Object& root) {
            auto& capsule = root.addComponent<engine::CapsuleCollider>();
            capsule.height = 2.0f;
            capsule.radius = 0.4f;
            auto& body = root.addComponent<engine::RigidBody>();
            body.setMass(50.0f);
            body.setFreezeRotation(true);
            body.setKinematic(true);
            auto& agent = root.addComponent<engine::NavAgent>();
            agent.baseOffset = 1.0f;
            root.addComponent<engine::Animator>(enemyController());
            root.addComponent<enemyProperties>();
            root.addComponent<enemyPathing>();
            if (designer) designer(root);
        });
        return runtime.scene().instantiate(recipe, position);
    }

    static std::shared_ptr<const engine::AnimatorController> enemyController() {
        static const auto controller =
            engine::loadAnimatorController(assetsDirectory() / "animation" / "enemy.json");
        return controller;
    }

    // Steps until `done` holds, at most `frames` frames; tells whether it came.
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
};

}  // namespace game::testing
