/*
 * Tests initStore by loading scene 0, which holds the component, and stepping one frame. By then
 * missing preferences must be filled in, the frame rate set, rewarded video initialised and scene
 * 1 opened. Stored choices are therefore written before scene 0 is loaded.
 */
#include "game/run/init_store.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

class InitStoreTest : public ::testing::Test {
  protected:
    InitStoreTest() : prefsFile(testing::tempFile("prefs.json")), runtime(settings()) {
        runtime.registerScene(0, [](engine::Scene& scene) {
            scene.createObject("InitStore").addComponent<initStore>().gameId = "game-42";
        });
        runtime.registerScene(1, [](engine::Scene& scene) { scene.createObject("menu"); });
    }
    engine::RuntimeSettings settings() const {
        engine::RuntimeSettings s;
        s.prefsFile = prefsFile;
        return s;
    }

    // Declared before runtime because members are constructed in declaration order, and settings()
    // reads this path while runtime is being initialised.
    std::filesystem::path prefsFile;
    engine::Runtime runtime;
};

TEST_F(InitStoreTest, FreshStartWritesDefaultsRunsAtThirtyAndOpensTheMenu) {
    runtime.loadScene(0);
    runtime.step(0.02);
    // The fallback of -1 tells a key that was not written from one stored as 0.
    EXPECT_EQ(runtime.prefs().getInt("HighFPS", -1), 0);
    EXPECT_EQ(runtime.prefs().getInt("LowRes", -1), 0);
    EXPECT_EQ(runtime.prefs().getInt("Bloom", -1), 0);
    EXPECT_EQ(runtime.prefs().getInt("Shadows", -1), 1);
    EXPECT_EQ(runtime.targetFrameRate(), 30);
    EXPECT_TRUE(engine::RewardedVideo::of(runtime).isInitialized());
    EXPECT_EQ(engine::RewardedVideo::of(runtime).gameId(), "game-42");
    EXPECT_EQ(runtime.scene().buildIndex(), 1);
    // A second Prefs on the same path reads what reached the disk, not what the runtime holds in
    // memory.
    EXPECT_EQ(engine::Prefs(prefsFile).getInt("Shadows", -1), 1) << "the defaults are saved";
}

TEST_F(InitStoreTest, StoredChoicesAreKeptAndHighFpsGivesSixty) {
    runtime.prefs().setInt("HighFPS", 1);
    runtime.prefs().setInt("Shadows", 0);
    runtime.prefs().setInt("Bloom", 1);
    runtime.loadScene(0);
    runtime.step(0.02);
    EXPECT_EQ(runtime.targetFrameRate(), 60);
    EXPECT_EQ(runtime.prefs().getInt("Shadows", -1), 0);
    EXPECT_EQ(runtime.prefs().getInt("Bloom", -1), 1);
    EXPECT_EQ(runtime.prefs().getInt("LowRes", -1), 0);
}

}  // namespace
}  // namespace game
