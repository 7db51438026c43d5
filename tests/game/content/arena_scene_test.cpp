/*
 * Builds the arena scene and plays it through scripted input, first checking the enemies and the
 * controls at the start, then one long fight. The fixture resets the shared records, registers a
 * builder that stores its result in arena, loads the scene and takes the player's components from
 * it. The fight is a single continuous run: the lock, the held fire button and the magazine carry
 * over from one stage to the next, so the stages cannot be reordered freely.
 */
#include "game/content/arena_scene.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/recording_mixer.h"
#include "engine/camera/camera.h"
#include "engine/scene/runtime.h"
#include "engine/ui/slider.h"
#include "game/combat/movement.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/content/arena_stand_in.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kArenaIndex = 2;

// A scripted player in the arena, driven through the same input a person uses.
class ArenaTest : public ::testing::Test {
  protected:
    ArenaTest() {
        characterSheet::reset();
        PlayFabSaves::reset();
        gameManager::reset();
        // Set before the scene is built, so that the fight's sounds are counted by the recording
        // mixer.
        engine::setAudioMixer(mixer);
        runtime.registerScene(kArenaIndex, [this](engine::Scene& scene) {
            arena = buildArenaScene(scene, arenaLayout{});
        });
        runtime.loadScene(kArenaIndex);
        // arena is filled by the builder, so the component lookups below have to wait until the
        // scene has been loaded.
        step(2);
        steering = arena.player->getComponent<movement>();
        gun = arena.player->getComponent<shooting>();
        aim = arena.player->getComponent<targeting>();
    }
    // The body runs before the members are destroyed, so the shared records are reset while the
    // runtime and its scene still exist.
    ~ArenaTest() override {
        engine::setAudioMixer(nullptr);
        gameManager::reset();
        characterSheet::reset();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 3.1 s gives 186.5 and so 186 frames.
    // A plain cast could lose a frame to a quotient just below a whole number.
    void seconds(double s) { step(static_cast<int>(s / kFrame + 0.5)); }
    void stick(float h, float v) {
        runtime.input().scripted().setAxis("Horizontal", h);
        runtime.input().scripted().setAxis("Vertical", v);
    }
    void button(const char* name, bool held) { runtime.input().scripted().setButton(name, held); }
    void tap(engine::Vec3 world) {
        const engine::Vec3 screen =
            arena.camera->getComponent<engine::Camera>()->worldToScreenPoint(world);
        runtime.input().scripted().setPointer(true, {screen.x, screen.y});
        step();
        runtime.input().scripted().setPointer(false, {screen.x, screen.y});
        step();
    }
    int32_t hitsOn(const arenaStandIn& standIn) const { return standIn.hits; }
    int32_t allHits() const {
        int32_t hits = 0;
        for (const auto& standIn : arena.standIns)
            hits += standIn->hits;
        return hits;
    }
    engine::Vec3 position() const { return arena.player->transform().position(); }

    std::shared_ptr<engine::RecordingMixer> mixer = std::make_shared<engine::RecordingMixer>();
    engine::Runtime runtime;
    arenaScene arena;
    movement* steering = nullptr;
    shooting* gun = nullptr;
    targeting* aim = nullptr;
};

TEST_F(ArenaTest, TheStandInsAreTheLivingEnemiesAndTheFightsControlsAreShown) {
    EXPECT_EQ(aim->allEnemies.size(), 8u);
    EXPECT_TRUE(gameManager::nearestEnemy);
    EXPECT_TRUE(gameManager::CFAttackButton->activeSelf());
    EXPECT_TRUE(gameManager::CFSwapButton->activeSelf());
    ASSERT_TRUE(gameManager::playerHPSlider);
    EXPECT_TRUE(gameManager::playerHPSlider->object().activeSelf());
    EXPECT_FALSE(gameManager::enemyHPSlider->object().activeSelf()) << "not firing, nothing locked";
    EXPECT_EQ(gun->reloadingText, arena.hud.reloadingText);
}

TEST_F(ArenaTest, AScriptedPlayerMovesDivesLocksFiresRechargesAndSwaps) {
    // Moves: a second to the right at twice the pace.
    const engine::Vec3 start = position();
    stick(1.0f, 0.0f);
    seconds(1.0);
    stick(0.0f, 0.0f);
    step();
    EXPECT_GT(position().x - start.x, 5.0f);

    // Dives: a flick forward, then the stick at rest.
    stick(0.0f, 1.0f);
    step(6);
    stick(0.0f, 0.0f);
    // Read after the six frames of the flick, so the distance walked with the stick forward does
    // not count towards the dive.
    const float beforeDive = position().z;
    step(2);
    EXPECT_TRUE(steering->anim->isInState("dive"));
    seconds(0.9);
    EXPECT_FALSE(steering->isDiving);
    EXPECT_GT(position().z - beforeDive, 2.0f) << "the dive carries the character";

    // Locks: a tap on a stand-in that is not the nearest one.
    arenaStandIn& chosen = *arena.standIns[4];
    ASSERT_NE(gameManager::nearestEnemy.get(), &chosen.object());
    tap(chosen.transform().position());
    ASSERT_EQ(aim->lockedEnemy.get(), &chosen.object());
    EXPECT_EQ(gameManager::nearestEnemy.get(), &chosen.object());
    step();
    EXPECT_TRUE(gameManager::enemyHPSlider->object().activeSelf()) << "a lock shows the enemy bar";

    // Fires volleys that hit the locked stand-in.
    button("Fire1", true);
    seconds(2.0);
    EXPECT_TRUE(steering->fireFlag());
    EXPECT_TRUE(gameManager::enemyHPSlider->object().activeSelf());
    EXPECT_GT(hitsOn(chosen), 3);
    EXPECT_LT(gun->currentMag[0], 24);

    // Empties the magazine and recharges it.
    for (int frame = 0; frame < 600 && !gun->isReloading; ++frame)
        step();
    ASSERT_TRUE(gun->isReloading);
    EXPECT_EQ(gun->currentMag[0], 0);
    EXPECT_TRUE(gun->reloadingText->activeSelf());
    seconds(3.1);
    // The magazine is checked before one more frame runs; the flag and the text are required to be
    // off only after that frame.
    EXPECT_EQ(gun->currentMag[0], 24);
    step();
    EXPECT_FALSE(gun->isReloading);
    EXPECT_FALSE(gun->reloadingText->activeSelf());

    // Swaps by the swap button and fires the secondary weapon at the same stand-in.
    const int32_t primaryHits = hitsOn(chosen);
    button("Fire2", true);
    step();
    button("Fire2", false);
    EXPECT_FALSE(gun->primaryWeapon);
    seconds(4.0);
    EXPECT_LT(gun->currentMag[1], 6);
    EXPECT_GT(hitsOn(chosen), primaryHits);
    EXPECT_EQ(allHits(), hitsOn(chosen)) << "every bullet went to the locked target";
    EXPECT_GT(mixer->playCount("shot_secondary_0"), 0u);
}

}  // namespace
}  // namespace game
