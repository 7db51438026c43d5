#include "game/combat/targeting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/content/arena_stand_in.h"
#include "tests/game/combat/player_fixture.h"

namespace game {
namespace {

class TargetingTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        makeFloor();
        camera = &makeCamera({0.0f, 12.0f, -12.0f}, {0.0f, 0.0f, 6.0f});
        makePlayer();
        step();
        buttons = &runtime.scene().createObject("controls");
        // These pointers are shared state, so SetUp aims them at children of this test's own scene
        // before a test reads them.
        gameManager::CFAttackButton = &buttons->createChild("attack");
        gameManager::CFSwapButton = &buttons->createChild("swap");
    }

    engine::Object& standIn(engine::Vec3 position) {
        static const engine::Template recipe = arenaStandInTemplate({1, 0, 0, 1});
        engine::Object& made = runtime.scene().instantiate(recipe, position);
        return made;
    }

    // Presses the pointer on the screen point where `world` is seen, for one frame.
    void tapAt(engine::Vec3 world) {
        // Projecting through the camera lets a test name a world point and not depend on where the
        // camera stands. The press and the release each get a frame, so a tap costs two frames and
        // a second tap counts as a new press.
        const engine::Vec3 screen = camera->worldToScreenPoint(world);
        runtime.input().scripted().setPointer(true, {screen.x, screen.y});
        step();
        runtime.input().scripted().setPointer(false, {screen.x, screen.y});
        step();
    }

    // Changes the button state without running a frame: it takes effect at the next step and lasts
    // until it is called with false.
    void holdFire(bool held) { runtime.input().scripted().setButton("Fire1", held); }

    engine::Camera* camera = nullptr;
    engine::Object* buttons = nullptr;
};

TEST_F(TargetingTest, StandInsThatStartAfterThePlayerJoinTheLivingList) {
    standIn({0, 1, 5});
    standIn({3, 1, 5});
    EXPECT_TRUE(aim->allEnemies.empty()) << "they join when they start";
    step();
    EXPECT_EQ(aim->allEnemies.size(), 2u);
}

TEST_F(TargetingTest, TheScanKeepsTheFirstOfEqualDistancesAndNeverPicksTheFarAway) {
    engine::Object& first = standIn({-3, 0.9f, 6});
    engine::Object& second = standIn({3, 0.9f, 6});
    step();
    // The focus lies midway between the two, 3 units from x = -3 and from x = 3, so the distances
    // tie. The scan is called directly, with no frame in between that could move the focus point.
    aim->tempCamPos = {0, 0.9f, 6};
    aim->ScanLogicalTarget();
    EXPECT_EQ(gameManager::nearestEnemy.get(), &first);

    // Now 2.9 against 3, so the later list entry has to replace the earlier one.
    second.transform().setPosition({2.9f, 0.9f, 6});
    aim->ScanLogicalTarget();
    EXPECT_EQ(gameManager::nearestEnemy.get(), &second) << "strictly nearer wins";

    aim->allEnemies = {&first};
    first.transform().setPosition({0, 0.9f, 6 + 9999.0f});
    // With the other enemy set as the target beforehand, an unchanged value shows that the scan
    // kept the old target and did not take the sole, far one in the list.
    gameManager::nearestEnemy = &second;
    aim->ScanLogicalTarget();
    EXPECT_EQ(gameManager::nearestEnemy.get(), &second) << "9999 away is never chosen";
}

TEST_F(TargetingTest, WhileNotFiringTheTargetFollowsTheFocusPointAndWhileFiringItStays) {
    engine::Object& left = standIn({-2, 0.9f, 5});
    engine::Object& right = standIn({6, 0.9f, 5});
    step(2);
    EXPECT_EQ(gameManager::nearestEnemy.get(), &left) << "nearest the point ahead of the player";
    holdFire(true);
    step(60);
    // Checked before the player moves: if the flag were down, an unchanged target would prove
    // nothing.
    ASSERT_TRUE(steering->fireFlag());
    // From x = 6 the right enemy is straight ahead and the left one 8 units to the side, so a scan
    // would switch targets.
    steering->transform().setPosition({6, 0.9f, 0});
    step(5);
    EXPECT_EQ(gameManager::nearestEnemy.get(), &left) << "no change while firing";
    holdFire(false);
    step(2);
    EXPECT_EQ(gameManager::nearestEnemy.get(), &right);
}

TEST_F(TargetingTest, TappingAnEnemyLocksItAndTappingItAgainLetsGo) {
    engine::Object& near = standIn({0, 1, 4});
    // The farther enemy gets the tap because the nearer one is the target anyway; only a lock
    // explains the far one being chosen.
    engine::Object& far = standIn({5, 1, 12});
    step();
    tapAt(far.transform().position());
    EXPECT_EQ(aim->lockedEnemy.get(), &far);
    EXPECT_EQ(gameManager::nearestEnemy.get(), &far) << "the lock is the target";
    EXPECT_EQ(aim->targetIndicator, nullptr);
    tapAt(far.transform().position());
    EXPECT_FALSE(aim->lockedEnemy);
    step();
    EXPECT_EQ(gameManager::nearestEnemy.get(), &near);
}

TEST_F(TargetingTest, TheMarkerSitsOnTheLockAndIsParkedWithoutOne) {
    engine::Object& marker = runtime.scene().createObject("marker");
    aim->targetIndicator = &marker;
    engine::Object& enemy = standIn({2, 1, 8});
    step(2);
    EXPECT_EQ(marker.transform().position(), targeting::parkedIndicator);
    tapAt(enemy.transform().position());
    EXPECT_EQ(marker.transform().position(), enemy.transform().position());
}

TEST_F(TargetingTest, NoLockWhileFiringOnTheUiOrOnWhatIsNoEnemy) {
    engine::Object& enemy = standIn({0, 1, 8});
    engine::Object& crate = runtime.scene().createObject("crate");
    crate.transform().setPosition({-4, 1, 8});
    // The collider gives the tap something to hit, so the missing lock comes from what was hit and
    // not from a miss.
    crate.addComponent<engine::BoxCollider>().size = {1, 2, 1};
    step();

    tapAt(crate.transform().position());
    EXPECT_FALSE(aim->lockedEnemy) << "a collider without a combatant record";
    tapAt(steering->transform().position() + engine::Vec3{0, 0.5f, 0});
    EXPECT_FALSE(aim->lockedEnemy) << "the player is no enemy";

    holdFire(true);
    step(60);
    ASSERT_FALSE(aim->scan);
    tapAt(enemy.transform().position());
    EXPECT_FALSE(aim->lockedEnemy) << "no lock while firing";
    // Fire is released first, so that it cannot be the reason why the tap on the button sets no
    // lock.
    holdFire(false);
    step();

    // A button under the pointer takes the press.
    engine::Object& canvas = runtime.scene().createObject("hud");
    canvas.addComponent<engine::ui::Canvas>();
    engine::Object& button = canvas.createChild("fire");
    button.addComponent<engine::ui::Image>();
    button.addComponent<engine::ui::Button>();
    const engine::Vec3 screen = camera->worldToScreenPoint(enemy.transform().position());
    const float scale = canvas.getComponent<engine::ui::Canvas>()->scaleFactor();
    // The pointer works in screen pixels and the rect in canvas units, hence the division: at a
    // scale of 2, screen x 600 becomes 300.
    button.getComponent<engine::ui::Image>()->rect().anchorAt(
        {0, 0}, {400, 400}, engine::Vec2{screen.x, screen.y} / scale);
    tapAt(enemy.transform().position());
    EXPECT_FALSE(aim->lockedEnemy) << "a tap on a button is not a tap on the world";
}

TEST_F(TargetingTest, ButtonsHideThreeSecondsAfterTheLastEnemyAndComeBackAtOnce) {
    gameManager::difficultyModifier = 6;
    engine::Object& enemy = standIn({0, 1, 6});
    step(2);
    EXPECT_TRUE(gameManager::CFAttackButton->activeSelf());
    EXPECT_TRUE(gameManager::CFSwapButton->activeSelf());
    runtime.scene().destroy(enemy);
    // At 64 frames a second, 192 frames are exactly 3 s, since 1/64 adds up without rounding. The
    // next frame is the first to exceed the limit.
    step(192);  // 3 s is not more than 3 s
    EXPECT_TRUE(gameManager::CFAttackButton->activeSelf());
    step();
    EXPECT_FALSE(gameManager::CFAttackButton->activeSelf());
    EXPECT_FALSE(gameManager::CFSwapButton->activeSelf());
    EXPECT_TRUE(aim->allEnemies.empty()) << "a destroyed enemy leaves the list";

    // Lowered before the next enemy appears, so that the attack button returns while the swap
    // button stays hidden.
    gameManager::difficultyModifier = 5;
    standIn({0, 1, 6});
    step(2);
    EXPECT_TRUE(gameManager::CFAttackButton->activeSelf()) << "the first enemy of a wave";
    EXPECT_FALSE(gameManager::CFSwapButton->activeSelf()) << "no swap button before difficulty 6";
    EXPECT_FLOAT_EQ(aim->deactivateTimer, 0.0f);
}

}  // namespace
}  // namespace game
