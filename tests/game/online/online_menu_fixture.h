#pragma once

// A main menu's online side on a runtime whose frames deliver the backend's answers: a quiet
// account controller (no sign-in of its own; the backend client is signed in directly) and
// the player's skins, built by a test's own scene-1 recipe.

#include <functional>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/online/account_controller.h"
#include "game/online/online_services.h"
#include "game/online/persistant_data.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game::testing {

class OnlineMenuFixture {
  public:
    explicit OnlineMenuFixture(std::function<void(engine::Scene&)> buildMenu, size_t skinCount = 7)
        : runtime(settings()) {
        AccountController::reset();
        onlineServices().backend = &net.backend;
        net.fake.answer("PUT /v1/stats/{name}", 200, R"({"name": "Money", "value": 0})");
        runtime.frameStarted().add([this] { net.transport.pump(); });
        runtime.registerScene(0, [](engine::Scene&) {});
        runtime.registerScene(1, [buildMenu, skinCount](engine::Scene& scene) {
            engine::Object& account = scene.createObject("AccountController");
            account.addComponent<AccountController>().AnonymeLogin = false;
            account.addComponent<PersistantData>().allPlayserSkins.assign(skinCount, false);
            buildMenu(scene);
        });
    }
    ~OnlineMenuFixture() {
        onlineServices() = OnlineServices{};
        AccountController::reset();
    }
    OnlineMenuFixture(const OnlineMenuFixture&) = delete;
    OnlineMenuFixture& operator=(const OnlineMenuFixture&) = delete;

    // Signs the backend client in, loads the menu and runs its first frame.
    bool open() {
        if (!net.signIn()) return false;
        net.fake.forgetRequests();
        runtime.loadScene(1);
        runtime.step(0.02);
        return true;
    }

    // Steps frames of `dt` until `done` holds (the backend answers in real time).
    bool runUntil(const std::function<bool()>& done, double dt = 0.02) {
        return pumpUntil([&] { runtime.step(dt); }, done);
    }
    // Steps frames until every request sent so far has been answered and handled.
    bool settle() {
        return runUntil([this] { return net.transport.pending() == 0; });
    }
    // Steps `seconds` of game time in frames of 0.1 s.
    void wait(double seconds) {
        for (double passed = 0.0; passed < seconds - 1e-9; passed += 0.1)
            runtime.step(0.1);
    }

    BackendFixture net;
    engine::Runtime runtime;

  private:
    static engine::RuntimeSettings settings() {
        engine::RuntimeSettings s;
        s.prefsFile = tempFile("prefs.json");
        return s;
    }
};

}  // namespace game::testing
