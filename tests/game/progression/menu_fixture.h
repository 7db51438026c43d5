#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/runtime.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/scene_system.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game::testing {

// An empty menu scene, signed in to a scripted backend, with a clean profile: the place of the
// menu's currency and paragon behaviours.
class MenuFixture : public ::testing::Test {
  protected:
    MenuFixture() : runtime(isolatedRuntime()) {
        runtime.registerScene(1, [](engine::Scene&) {});
        runtime.frameStarted().add([this] { net.transport.pump(); });
    }

    void SetUp() override {
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        SceneSystem::reset();
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        runtime.loadScene(1);
        runtime.step(0.01);
    }
    void TearDown() override {
        onlineServices().backend = nullptr;
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        SceneSystem::reset();
    }

    engine::ui::Text& label(const std::string& name) {
        return runtime.scene().createObject(name).addComponent<engine::ui::Text>();
    }
    engine::ui::Toggle& storeToggle() {
        return runtime.scene().createObject("StoreToggle").addComponent<engine::ui::Toggle>();
    }

    // The parameters of every call of server function `name` answered so far.
    std::vector<nlohmann::json> calls(const std::string& name) {
        EXPECT_TRUE(net.settle());
        std::vector<nlohmann::json> sent;
        for (const auto& request : net.fake.requestsTo("POST /v1/functions/" + name))
            sent.push_back(nlohmann::json::parse(request.body)["params"]);
        return sent;
    }

    BackendFixture net;
    engine::Runtime runtime;
};

}  // namespace game::testing
