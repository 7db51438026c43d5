/*
 * Steps a player's gun frame by frame through `startShooting` and checks the timing of volleys,
 * recharging, swaps and the perks tied to them. Firing first passes a warm-up of more than 0.25 s,
 * then repeats at an interval worked out from the weapon and the attack speed; an empty magazine
 * has to recharge before firing goes on. A call with false resets the warm-up, so tests use it to
 * return to a known start. Magazines and recharge timers are kept per weapon, index 0 for the
 * primary and 1 for the secondary. Frame counts are seconds times 64.
 */
#include "game/combat/shooting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/particles/particle_emitter.h"
#include "engine/ui/slider.h"
#include "game/combat/hp_bar.h"
#include "game/content/hud_pieces.h"
#include "game/content/player_data.h"
#include "tests/game/combat/player_fixture.h"

namespace game {
namespace {

// The expected interval is 100 - ROF - ROFModifier * atkSpeed hundredths of a second, held between
// 0.01 and 2.5 s. With 80, 2 and 3 that is 100 - 80 - 6 = 14, or 0.14 s.
struct IntervalCase {
    int32_t rof, rofModifier, atkSpeed;
    float expected;
};

TEST(FiringIntervalTest, HundredthsOfASecondLimitedToTheRange) {
    const IntervalCase cases[] = {
        {80, 2, 0, 0.2f},    // primary factory weapon
        {80, 2, 3, 0.14f},   // with three rate-of-fire points
        {80, 2, -3, 0.26f},  // under a rate-of-fire debuff: 100 + 6 - 80 hundredths
        {80, 2, -6, 0.32f}, {40, 6, 0, 0.6f},  // secondary factory weapon
        {40, 6, 10, 0.01f},                    // 0 hundredths: the lower limit
        {40, 6, 20, 0.01f},                    // below 0
        {-200, 2, 0, 2.5f},                    // 3 s: the upper limit
        {99, 1, 0, 0.01f},                     // exactly the lower limit
        {-150, 0, 0, 2.5f},                    // exactly the upper limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ROF " + std::to_string(c.rof) + " ROFModifier " +
                     std::to_string(c.rofModifier) + " atkSpeed " + std::to_string(c.atkSpeed));
        weapon w;
        w.ROF = c.rof;
        w.ROFModifier = c.rofModifier;
        EXPECT_FLOAT_EQ(shooting::firingInterval(c.atkSpeed, w), c.expected);
    }
}

// Drives the firing step by hand, one call per frame, with the movement that would raise it
// switched off.
class ShootingTest : public testing::PlayerFixture {
  protected:
    void SetUp() override {
        makePlayer();
        steering->setEnabled(false);
        step();
        fire(false);  // the cease-fire that the movement raises while the player cannot fire
    }

    // One frame, then the firing step with `mode`.
    void fire(bool mode, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            step();
            gun->startShooting(mode);
        }
    }

    // Fires until the magazine of the current weapon changes; returns the number of frames.
    int framesUntilVolley(int limit = 1000) {
        // Any change counts, so a refill ends the wait just as a shot does. The weapon must not be
        // swapped meanwhile, or two different magazines are compared. Reaching the limit gives -1,
        // which callers catch by asserting a value above 0 or an exact count.
        const int32_t before = gun->currentMag[static_cast<size_t>(gun->current())];
        for (int frames = 1; frames <= limit; ++frames) {
            fire(true);
            if (gun->currentMag[static_cast<size_t>(gun->current())] != before) return frames;
        }
        return -1;
    }

    size_t plays(const char* clip) const { return mixer->playCount(clip); }
};

TEST_F(ShootingTest, FirstVolleyComesOnceTheWarmUpExceedsAQuarterSecond) {
    EXPECT_EQ(framesUntilVolley(), 17) << "16 frames of 1/64 s make exactly 0.25 s: not yet";
    EXPECT_EQ(gun->currentMag[0], 23);
    EXPECT_FLOAT_EQ(gun->reloadTimer[0], 3.0f) << "every volley sets the recharge countdown";
    EXPECT_EQ(mixer->playCount("shot_primary_0"), 1u);
}

TEST_F(ShootingTest, VolleysFollowTheFiringIntervalPlusAFrame) {
    struct Case {
        bool secondary;
        int32_t atkSpeed;
        int expectedGap;  // frames: the cycle ends once ceil(interval x 64) frames have passed
    };
    // 0.2 s x 64 = 12.8 gives 13 frames, 0.14 s gives 8.96 and so 9, and the secondary's 0.6 s
    // gives 38.4 and so 39.
    const Case cases[] = {{false, 0, 13}, {false, 3, 9}, {true, 0, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.secondary ? "secondary" : "primary") + " atkSpeed " +
                     std::to_string(c.atkSpeed));
        characterSheet::atkSpeed = c.atkSpeed;
        gun->primaryWeapon = !c.secondary;
        // Full magazines and a reset warm-up give each case the same start, whatever the one
        // before it fired.
        gun->reloadAllWeapons();
        fire(false);
        // The first cycle runs for whatever duration the emitter had; from then on the interval.
        ASSERT_EQ(framesUntilVolley(), 17);
        // This gap still depends on the first cycle's duration, so its length is not compared.
        ASSERT_GT(framesUntilVolley(), 0);
        EXPECT_EQ(framesUntilVolley(), c.expectedGap);
        EXPECT_EQ(framesUntilVolley(), c.expectedGap);
    }
}

TEST_F(ShootingTest, TheWarmUpCountsTowardsTheFirstCycleSoTheSecondVolleyFollowsAtOnce) {
    // 17 frames of warm-up outlast the designer's first duration of 0.2 s: the first volley's
    // cycle ends in its own frame and the next frame replays.
    EXPECT_EQ(framesUntilVolley(), 17);
    EXPECT_EQ(framesUntilVolley(), 1);
    EXPECT_EQ(framesUntilVolley(), 13);
}

TEST_F(ShootingTest, ASwapWhileFiringWaitsAFurtherSecondAndOneWhileIdleDoesNot) {
    ASSERT_EQ(framesUntilVolley(), 17);
    gun->SwapWeapon(true);
    // The swap puts the warm-up at -0.75 s; 64 frames bring it to exactly 0.25 s, which is not yet
    // enough, and the 65th fires.
    EXPECT_FLOAT_EQ(gun->timer, -0.75f);
    EXPECT_FALSE(gun->primaryWeapon);
    EXPECT_EQ(framesUntilVolley(), 65) << "from -0.75 s past 0.25 s";
    EXPECT_EQ(gun->currentMag[1], 5);
    EXPECT_EQ(gun->currentMag[0], 23) << "magazines persist across swaps";

    fire(false);
    // An idle swap sets the same penalty, but the next cease-fire call wipes it before firing can
    // start.
    gun->SwapWeapon(true);
    EXPECT_FLOAT_EQ(gun->timer, -0.75f);
    fire(false);
    EXPECT_FLOAT_EQ(gun->timer, 0.0f) << "the cease-fire step resets the warm-up";
    EXPECT_EQ(framesUntilVolley(), 17);
}

TEST_F(ShootingTest, AnEmptyMagazineRechargesAfterReloadSpeedPlusTimeSpentDiving) {
    const hudPieces hud =
        buildHudPieces(runtime.scene(), playerTemplate::shipped().data().elementColours);
    const engine::ui::Slider& bar = *hud.playerBar->magazineBar;
    gun->reloadingText = hud.reloadingText;  // the screen came after the player here
    int volleys = 0;
    while (gun->currentMag[0] > 0) {
        ASSERT_GT(framesUntilVolley(), 0);
        ++volleys;
    }
    EXPECT_EQ(volleys, 24);
    // The magazine is already at 0 here, while the bar still holds the count from before the last
    // shot.
    EXPECT_FLOAT_EQ(bar.value(), 1.0f) << "the bar showed the shots left";
    EXPECT_FLOAT_EQ(bar.maxValue(), 24.0f);

    // 3 s of recharge at 64 frames a second, with 54 frames of diving in the middle.
    fire(true, 100);
    // 100 frames are 1.5625 s, which leaves 1.4375 s of the 3 s and a progress of about 0.52.
    EXPECT_TRUE(gun->isReloading);
    EXPECT_NEAR(gun->reloadTimer[0], 3.0f - 100 * kFrame, 1e-5);
    // The bar fills from -3 to 0 as the recharge runs.
    EXPECT_FLOAT_EQ(bar.minValue(), -3.0f);
    EXPECT_FLOAT_EQ(bar.maxValue(), 0.0f);
    EXPECT_NEAR(bar.value(), -gun->reloadTimer[0], 1e-5);
    EXPECT_NEAR(gun->anim->getFloat("ReloadProgress"), 100 * kFrame / 3.0, 1e-4);
    EXPECT_TRUE(gun->anim->getBool("isReloading"));
    EXPECT_TRUE(gun->reloadingText->activeSelf());
    steering->isDiving = true;
    fire(true, 54);
    EXPECT_NEAR(gun->reloadTimer[0], 3.0f - 100 * kFrame, 1e-5) << "a dive pauses the recharge";
    steering->isDiving = false;
    // With the 100 frames before the dive this makes 191, one short of the 192 that fill 3 s; the
    // 54 dive frames add nothing.
    fire(true, 91);
    EXPECT_EQ(gun->currentMag[0], 0);
    fire(true);
    EXPECT_EQ(gun->currentMag[0], 24) << "192 frames of recharge make 3 s";
    EXPECT_TRUE(gun->isReloading) << "the refilling frame still shows the recharge";
    fire(false);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_FALSE(gun->reloadingText->activeSelf());
    EXPECT_FLOAT_EQ(bar.value(), 24.0f);
}

TEST_F(ShootingTest, LettingGoOfFireKeepsAPartlyUsedMagazine) {
    for (int i = 0; i < 5; ++i)
        ASSERT_GT(framesUntilVolley(), 0);
    // 600 frames are over 9 s, three times the recharge, so waiting alone is shown not to refill a
    // magazine with shots left.
    fire(false, 600);
    EXPECT_EQ(gun->currentMag[0], 19);
    EXPECT_FALSE(gun->isReloading);
}

TEST_F(ShootingTest, RechargeRunsWithoutFireAndOnlyForTheCurrentWeapon) {
    // Setting the magazine and timer by hand skips the shots that would empty it.
    gun->currentMag[0] = 0;
    gun->reloadTimer[0] = 1.0f;
    fire(false, 32);
    EXPECT_FLOAT_EQ(gun->reloadTimer[0], 0.5f);
    gun->SwapWeapon(true);
    // 200 frames exceed 3 s, ample for the remaining 0.5 s if the weapon put away recharged too.
    fire(false, 200);
    EXPECT_FLOAT_EQ(gun->reloadTimer[0], 0.5f) << "the emptied weapon's countdown waits";
    EXPECT_EQ(gun->currentMag[0], 0);
    gun->SwapWeapon(true);
    fire(false, 32);
    EXPECT_EQ(gun->currentMag[0], 24);
}

class AutoSwapTest : public ShootingTest {
  protected:
    void SetUp() override {
        // These flags have to be set before the base SetUp, because perk flags are copied when it
        // makes the player.
        characterSheet::autoSwap = true;
        characterSheet::novaWhenSwap = true;
        ShootingTest::SetUp();
    }
};

TEST_F(AutoSwapTest, WeaponsChangeEveryFiveSecondsWithMagazinesHeldAt999) {
    fire(false);
    EXPECT_EQ(gun->currentMag[0], 999);
    EXPECT_EQ(gun->currentMag[1], 999);
    engine::Animator& anim = *gun->anim;
    std::vector<int> swapFrames;
    bool wasPrimary = gun->primaryWeapon;
    for (int frame = 1; frame <= 700; ++frame) {
        // The first 100 frames are idle and the rest hold fire, so the swap timer has to run on
        // through both states.
        fire(frame > 100);
        if (gun->primaryWeapon != wasPrimary) {
            swapFrames.push_back(frame);
            wasPrimary = gun->primaryWeapon;
            EXPECT_FALSE(anim.isTriggerSet("Swap")) << "the automatic swap is not animated";
        }
        // A volley takes one from 999 before the magazine is topped up again, so 998 is the lowest
        // reading allowed.
        EXPECT_EQ(gun->currentMag[static_cast<size_t>(gun->current())] >= 998, true);
        EXPECT_FALSE(gun->isReloading);
    }
    // With 3 frames already on the timer the swaps fall in frames 318 and 639; a third would need
    // frame 960, past the 700 run here.
    ASSERT_EQ(swapFrames.size(), 2u);
    // The timer ran 3 frames before the loop (set-up, the first step above).
    EXPECT_EQ(swapFrames[1] - swapFrames[0], 321) << "5 s are exceeded in the 321st frame";
    EXPECT_EQ(plays("nova_swap"), 2u) << "each automatic swap applies the perks once";
}

TEST_F(AutoSwapTest, TheButtonStillSwapsWithTheWarmUpPenalty) {
    gun->SwapWeapon(true);
    EXPECT_FLOAT_EQ(gun->timer, -0.75f);
    EXPECT_TRUE(gun->anim->isTriggerSet("Swap"));
    // Set-up has already run frames on this timer, so 0 shows that a swap by hand restarts the 5
    // s.
    EXPECT_FLOAT_EQ(gun->autoSwapTimer, 0.0f);
}

TEST_F(ShootingTest, StartFireNovaWaitsTwoSecondsSinceTheLastOne) {
    // Perk flags are copied when the player is made: set the record's flag directly.
    props->novaWhenStartFiring = true;
    fire(false, 200);  // the nova timers have run past 2 s
    fire(true);
    EXPECT_EQ(plays("nova_start_fire"), 1u) << "released at once at the first start";
    // Releasing fire makes the next call a new start, 31 frames after the first nova.
    fire(false, 30);
    fire(true);
    EXPECT_EQ(plays("nova_start_fire"), 1u) << "queued: the last one was 0.5 s ago";
    EXPECT_TRUE(gun->fireNovaQueue);
    fire(true, 96);  // 127 frames since the first nova: 1.98 s
    EXPECT_EQ(plays("nova_start_fire"), 1u);
    fire(true);  // 128 frames: exactly 2 s is not above 2 s
    EXPECT_EQ(plays("nova_start_fire"), 1u);
    // 129 frames are just over 2 s, so the queued nova goes off without a new start.
    fire(true);
    EXPECT_EQ(plays("nova_start_fire"), 2u);
    EXPECT_FALSE(gun->fireNovaQueue);
}

TEST_F(ShootingTest, StopFireNovaIsQueuedWhenFiringStops) {
    props->novaWhenStopFiring = true;
    fire(false, 200);
    // 10 frames end inside the warm-up, so the perk answers to firing being stopped even if no
    // volley has left.
    fire(true, 10);
    EXPECT_EQ(plays("nova_stop_fire"), 0u);
    fire(false);
    EXPECT_EQ(plays("nova_stop_fire"), 1u);
    EXPECT_EQ(plays("nova_start_fire"), 0u) << "the start-fire perk is off";
}

TEST_F(ShootingTest, SwapPerksStartEverySwapBuffWithOnePowerupSound) {
    props->speedBuffWhenSwap = props->ROFBuffWhenSwap = props->dmgBuffWhenSwap = true;
    props->ArmorBuffWhenSwap = props->DOTArmorBuffWhenSwap = true;
    props->knockbackWhenSwap = true;
    gun->SwapWeapon(true);
    EXPECT_EQ(mixer->playCount("powerup"), 1u);
    EXPECT_EQ(props->activatedSpeed, 1);
    EXPECT_EQ(props->activatedROF, 1);
    EXPECT_EQ(props->activatedDMG, 1);
    EXPECT_EQ(props->activatedArmor, 1);
    EXPECT_EQ(props->activatedDOTArmor, 1);
    engine::Object* knockback = runtime.scene().find("knockback");
    ASSERT_NE(knockback, nullptr);
    EXPECT_EQ(knockback->transform().position(), gun->transform().position());
    step();
    EXPECT_EQ(mixer->playCount("nova_swap"), 1u) << "the knockback ring sounds when it appears";
    step(64);  // its one second of life
    EXPECT_EQ(runtime.scene().find("knockback"), nullptr);
}

TEST_F(ShootingTest, OnlyTheCurrentWeaponsChosenModelIsShown) {
    const auto shown = [&](size_t kind, size_t model) {
        return gun->loadouts[kind].weaponPrefabs[model]->activeSelf();
    };
    EXPECT_TRUE(shown(0, 0));
    EXPECT_FALSE(shown(0, 1));
    EXPECT_FALSE(shown(1, 0));
    // The chosen model changes while the secondary is put away, and the swap picks it up.
    characterSheet::loadout[1]->weaponPrefabIndex = 2;
    gun->SwapWeapon(true);
    EXPECT_FALSE(shown(0, 0));
    EXPECT_FALSE(shown(1, 0));
    EXPECT_TRUE(shown(1, 2));
}

TEST_F(ShootingTest, ASwapStopsTheOldWeaponsEmitter) {
    ASSERT_EQ(framesUntilVolley(), 17);
    // The first volley's cycle ends in its own frame; a second volley is needed to leave the
    // emitter playing when the swap comes.
    ASSERT_EQ(framesUntilVolley(), 1);
    engine::ParticleEmitter* primary = gun->bulletEmitter(0);
    ASSERT_TRUE(primary->playing());
    gun->SwapWeapon(true);
    EXPECT_FALSE(primary->playing());
}

TEST_F(ShootingTest, TheVariantIndexChoosesTheBulletEmitter) {
    characterSheet::loadout[0]->muzzleFlashIndex = 4;
    ASSERT_GT(framesUntilVolley(), 0);
    EXPECT_EQ(mixer->playCount("shot_primary_4"), 1u);
    EXPECT_EQ(mixer->playCount("shot_primary_0"), 0u);
}

TEST_F(ShootingTest, UnleashNovaPlacesTheEmitterAtThePlayerWithAWholeDegreeYaw) {
    gun->transform().setPosition({3.0f, 0.9f, -2.0f});
    gun->unleashNova(1);
    engine::ParticleEmitter& nova = *props->powerupNova;
    EXPECT_TRUE(nova.playing());
    EXPECT_EQ(nova.transform().position(), (engine::Vec3{3.0f, 0.9f, -2.0f}));
    const float yaw = nova.transform().eulerAngles().y;
    EXPECT_NEAR(yaw, std::round(yaw), 1e-3);
    EXPECT_EQ(plays("nova_powerup"), 1u);
    gun->unleashNova(7);
    gun->unleashNova(-1);
    // The count covers every clip, so the sound of the one valid call has to be the sole play.
    EXPECT_EQ(mixer->plays().size(), 1u) << "other types do nothing";
}

}  // namespace
}  // namespace game
