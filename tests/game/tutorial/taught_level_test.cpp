// The first taught level played headless by a scripted player who does what the level shows:
// closes each lesson card once it offers closing (standing meanwhile, as the touch controls are
// hidden), walks the trail of the way-finding guide, and holds fire while an enemy is targeted. The
// level teaches moving at the start and firing at its second trigger, and the player reaches the
// exit.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/movement.h"
#include "game/combat/properties.h"
#include "game/presentation/cine_guide.h"
#include "game/run/spawn_manager.h"
#include "tests/game/tutorial/shipped_level_fixture.h"

namespace game {
namespace {

class TaughtLevelTest : public testing::ShippedLevelFixture,
                        public ::testing::WithParamInterface<int> {
  protected:
    // Game time the player may take (it takes 22 to 35 s on the seeds below).
    static constexpr int kMostSeconds = 90;
    // The guide's trail is kept in points this far apart, each walked to within kReached.
    static constexpr float kTrailStep = 1.0f;
    static constexpr float kReached = 0.75f;

    struct Lesson {
        std::string card;
        bool shown = false;
        // The wave running when the card showed.
        int32_t waveWhenShown = -1;
    };

    // One frame of the scripted player.
    void play() {
        engine::ScriptedInput& input = runtime.input().scripted();
        for (Lesson& lesson : lessons) {
            if (!ui.visible(lesson.card)) continue;
            if (!lesson.shown) {
                lesson.shown = true;
                lesson.waveWhenShown = spawnManager::SpawnManager->currentWave;
            }
            input.setButton("Fire1", false);
            input.setAxis("Horizontal", 0.0f);
            input.setAxis("Vertical", 0.0f);
            if (ui.visible(lesson.card + "/Close")) ui.click(lesson.card + "/Close");
            frame();
            return;
        }
        const bool fighting = static_cast<bool>(gameManager::nearestEnemy);
        input.setButton("Fire1", fighting);
        const engine::Vec3 stick = fighting ? engine::Vec3{0.0f} : alongTheGuide();
        input.setAxis("Horizontal", stick.x);
        input.setAxis("Vertical", stick.z);
        frame();
    }

    // The stick that walks the player along the guide's trail (the guide walks the navigation
    // mesh, round what stands in the way), turned into the camera's frame as the movement turns
    // the stick out of it.
    engine::Vec3 alongTheGuide() {
        engine::Object& player = *gameManager::playerReference;
        if (const CineGuide* guide = runtime.scene().findFirst<CineGuide>()) {
            const engine::Vec3 at = guide->transform().position();
            if (trail.empty() || flatDistance(trail.back(), at) > kTrailStep) trail.push_back(at);
        }
        while (!trail.empty() &&
               flatDistance(trail.front(), player.transform().position()) < kReached)
            trail.pop_front();
        if (trail.empty()) return engine::Vec3{0.0f};
        engine::Vec3 way = trail.front() - player.transform().position();
        way.y = 0.0f;
        way = engine::normalized(way);
        const engine::Object* ground = player.getComponent<movement>()->newTransform.get();
        if (!ground) return way;
        const auto axis = [&](engine::Vec3 along) {
            return std::clamp(engine::dot(way, along), -1.0f, 1.0f);
        };
        return {axis(ground->transform().right()), 0.0f, axis(ground->transform().forward())};
    }
    static float flatDistance(engine::Vec3 a, engine::Vec3 b) {
        return engine::length(engine::Vec3{a.x - b.x, 0.0f, a.z - b.z});
    }

    std::deque<engine::Vec3> trail;
    engine::ui::UiDriver ui{runtime};
    Lesson lessons[2] = {{"TutorialCanvas/MovingLesson"}, {"TutorialCanvas/FiringLesson"}};
};

TEST_P(TaughtLevelTest, AScriptedPlayerIsTaughtMovingThenFiringAndReachesTheExit) {
    enterLevel(1, static_cast<uint64_t>(GetParam()));
    EXPECT_FALSE(runtime.scene().find("DemoScenery")) << "the pilot's level alone has it";
    const auto exitReached = [] {
        return gameManager::upgradePanel && gameManager::upgradePanel->activeSelf();
    };
    int frames = 0;
    while (!exitReached() && frames < kMostSeconds * kFramesPerSecond) {
        play();
        ++frames;
        ASSERT_GT(gameManager::playerReference->getComponent<properties>()->health, 0)
            << "the player died after " << frames / kFramesPerSecond << " s";
    }
    ASSERT_TRUE(exitReached()) << "after " << frames / kFramesPerSecond << " s the level had "
                               << spawnManager::SpawnManager->totalEnemies
                               << " enemies to come, wave "
                               << spawnManager::SpawnManager->currentWave;
    EXPECT_TRUE(lessons[0].shown) << "the moving lesson";
    EXPECT_EQ(lessons[0].waveWhenShown, 0) << "at the start";
    EXPECT_TRUE(lessons[1].shown) << "the firing lesson";
    EXPECT_EQ(lessons[1].waveWhenShown, 1) << "at the second trigger, holding its wave";
    EXPECT_EQ(gameManager::difficultyModifier, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TaughtLevelTest, ::testing::Range(0, 10));

}  // namespace
}  // namespace game
