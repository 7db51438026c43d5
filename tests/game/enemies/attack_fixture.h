#pragma once

#include <vector>

#include "enemy_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/impact_arming.h"
#include "game/combat/throwable_arming.h"

namespace game::testing {

// What an impact or a throwable was armed with.
struct Arming {
    properties* owner = nullptr;
    int32_t weaponIndex = -1;
    int32_t elementIndex = -1;
    bool isChainEffect = true;
};

// An impact that remembers how it was armed.
class recordedImpact : public impactArming {
  public:
    Arming armed;
    bool wasArmed = false;
    void Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
              bool isChainEffect) override {
        armed = {owner, weaponIndex, elementIndex, isChainEffect};
        wasArmed = true;
    }
};

// A thrown object that remembers how it was armed.
class recordedThrowable : public throwableArming {
  public:
    Arming armed;
    bool wasArmed = false;
    void init(properties* owner, int32_t index) override {
        armed = {owner, index, -1, false};
        wasArmed = true;
    }
};

// Tells an enemy to attack from inside the frame's update pass, as its pathing does.
class attackDriver : public engine::Behaviour {
  public:
    engine::Ref<enemyPathing> pathing;
    int framesLeft = 0;
    void update() override {
        if (framesLeft <= 0 || !pathing) return;
        --framesLeft;
        pathing->inAttackRange.raise();
    }
};

// Enemies whose attacks are told by the test (their pathing is switched off), next to the
// shipped player on a walkable floor.
class AttackFixture : public EnemyFixture {
  protected:
    AttackFixture() {
        makeLevel();
        makePlayer();
        step(10);
    }

    // An enemy 1.5 m from the player whose pathing does not run; `designer` adds the attack.
    engine::Object& makeAttacker(const Designer& designer) {
        return makeEnemy(playerAt() + engine::Vec3{1.5f, 0.1f, 0.0f}, [&](engine::Object& root) {
            root.getComponent<enemyPathing>()->setEnabled(false);
            root.getComponent<enemyProperties>()->elementalIndex = 4;
            designer(root);
        });
    }

    // One frame in which the enemy is told to attack.
    void attackFrame(engine::Object& enemy) {
        driver.pathing = enemy.getComponent<enemyPathing>();
        driver.framesLeft = 1;
        step();
    }

    template <typename T>
    std::vector<T*> made() {
        return runtime.scene().findAll<T>();
    }

    attackDriver& driver = runtime.scene().createObject("driver").addComponent<attackDriver>();

    engine::Vec3 playerAt() const { return gameManager::playerReference->transform().position(); }

    const engine::Template impact{"blowImpact", [](engine::Object& root) {
                                      root.addComponent<engine::SphereCollider>().isTrigger = true;
                                      root.addComponent<recordedImpact>();
                                  }};
};

}  // namespace game::testing
