/*
 * Drives the screenshot component through scripted Return presses and reads back the requests it
 * queues, without a picture being written. The index gains frame time on top of a whole number
 * from 0 to 99, and the file name is built from it. A second test sets qualities just outside the
 * accepted range and expects an empty queue.
 */
#include "game/presentation/take_screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

class TakeScreenshotTest : public ::testing::Test {
  protected:
    TakeScreenshotTest() : data(testing::tempFile("data")) {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        runtime.registerScene(1, [](engine::Scene&) {});
        // The request queue is shared by the whole process and reading it empties it, so leftovers
        // from an earlier test are dropped here.
        engine::takeScreenshotRequests();
    }
    ~TakeScreenshotTest() override { ::unsetenv("XDG_DATA_HOME"); }

    std::filesystem::path data;
    engine::Runtime runtime;
};

TEST_F(TakeScreenshotTest, ReturnAsksForAPictureNamedAfterTheIndexAndItOutlivesSceneLoads) {
    auto& shots = runtime.scene().createObject("Screenshots").addComponent<takeScreenshot>();
    shots.quality = 3;
    runtime.step(0.25);
    // With a start of 42 the index reads 42.25 here, 42.5 after the load and 42.75 on the press,
    // giving img42.75.png. Quarter seconds are exact in binary, so the floor comparison needs no
    // tolerance.
    const float first = shots.index - 0.25f;  // the first frame's time is already counted
    EXPECT_EQ(first, std::floor(first));
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 99.0f);
    runtime.loadScene(1);
    runtime.step(0.25);
    ASSERT_TRUE(runtime.keptScene().findFirst<takeScreenshot>()) << "kept across the load";
    runtime.input().scripted().setKey(engine::Key::Return, true);
    runtime.step(0.25);
    const auto requests = engine::takeScreenshotRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path,
              (data / "prismfall" / fmt::format("img{}.png", first + 0.75f)).string());
    EXPECT_EQ(requests[0].superSize, 3);
    runtime.step(0.25);
    EXPECT_TRUE(engine::takeScreenshotRequests().empty()) << "one picture per press";
}

// The refusal is logged with the object's name (the frame goes on); no picture is asked for.
TEST_F(TakeScreenshotTest, AQualityOutsideOneToEightIsRefusedAndTakesNoPicture) {
    for (const int32_t quality : {0, 9}) {
        SCOPED_TRACE(quality);
        engine::Runtime own;
        auto& shots = own.scene().createObject("Badly set").addComponent<takeScreenshot>();
        shots.quality = quality;
        own.step(0.1);
        own.input().scripted().setKey(engine::Key::Return, true);
        own.step(0.1);
        EXPECT_TRUE(engine::takeScreenshotRequests().empty());
    }
}

}  // namespace
}  // namespace game
