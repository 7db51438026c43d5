#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/recording_mixer.h"
#include "engine/camera/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/runtime.h"
#include "game/combat/movement.h"
#include "game/combat/player_properties.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/content/player_template.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/online/play_fab_saves.h"

namespace game::testing {

// A fresh run's stat sheet (factory weapons), a recording mixer and a runtime, for tests that
// make the shipped player object.
class PlayerFixture : public ::testing::Test {
  protected:
    // 1/64 s: sums of frame times are exact, so thresholds fall on known frames.
    static constexpr double kFrame = 1.0 / 64.0;

    PlayerFixture() {
        characterSheet::reset();
        PlayFabSaves::reset();
        gameManager::reset();
        characterSheet::calculateStats(true);
        engine::setAudioMixer(mixer);
    }
    ~PlayerFixture() override {
        engine::setAudioMixer(nullptr);
        gameManager::reset();
        characterSheet::reset();
    }

    engine::Object& makePlayer(engine::Vec3 position = {0.0f, 0.9f, 0.0f}) {
        engine::Object& player =
            runtime.scene().instantiate(playerTemplate::shipped().recipe(), position);
        props = player.getComponent<playerProperties>();
        steering = player.getComponent<movement>();
        gun = player.getComponent<shooting>();
        aim = player.getComponent<targeting>();
        return player;
    }

    // A 100 x 100 m floor whose top is at y = 0.
    engine::Object& makeFloor() {
        engine::Object& floor = runtime.scene().createObject("floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        return floor;
    }

    // The main camera at `position`, looking at `target`.
    engine::Camera& makeCamera(engine::Vec3 position, engine::Vec3 target = {0.0f, 0.9f, 0.0f}) {
        engine::Object& eye = runtime.scene().createObject("camera");
        eye.setTag(std::string(engine::kMainCameraTag));
        eye.transform().setPosition(position);
        eye.transform().lookAt(target);
        return eye.addComponent<engine::Camera>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }

    std::shared_ptr<engine::RecordingMixer> mixer = std::make_shared<engine::RecordingMixer>();
    engine::Runtime runtime;
    playerProperties* props = nullptr;
    movement* steering = nullptr;
    shooting* gun = nullptr;
    targeting* aim = nullptr;
};

}  // namespace game::testing
