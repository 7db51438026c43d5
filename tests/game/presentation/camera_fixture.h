#pragma once
// The shipped combat camera (main camera, rig and controller, guide, beacon) with the shipped
// player standing on a floor, facing +Z, handed over to the controller as a level does.

#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/content/combat_camera.h"
#include "game/presentation/cine_turning.h"
#include "game/presentation/cinemachine_controller.h"
#include "tests/game/combat/player_fixture.h"

namespace game::testing {

class CameraFixture : public PlayerFixture {
  protected:
    // Frames after which a new player may fire (its first 0.85 s are like a dive).
    static constexpr int kFramesBeforeFiring = 60;

    CameraFixture() : shipped(cameraData::load(cameraData::defaultFile())) {}

    void SetUp() override {
        makeFloor();
        controller = &shipped.addTo(runtime.scene());
        makePlayer();
        turning = props->getComponent<CineTurning>();
        step(kFramesBeforeFiring);
    }

    engine::VirtualCamera& rig() { return *controller->cine; }
    engine::Object& player() { return props->object(); }
    engine::Vec3 eye() { return controller->transform().position(); }

    // Holds fire at an object at `position`, published as the target.
    engine::Object& fireAt(engine::Vec3 position) {
        engine::Object& enemy = runtime.scene().createObject("enemy");
        enemy.transform().setPosition(position);
        gameManager::nearestEnemy = &enemy;
        runtime.input().scripted().setButton("Fire1", true);
        return enemy;
    }
    void ceaseFire() { runtime.input().scripted().setButton("Fire1", false); }

    combatCamera shipped;
    cinemachineController* controller = nullptr;
    CineTurning* turning = nullptr;
};

}  // namespace game::testing
