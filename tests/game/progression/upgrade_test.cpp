/*
 * Plays the upgrade panel as a player would: the prompt for the coming level, a roulette of twenty
 * spins, the choice of a slot, and the confirmation that loads the next level. Perks are drawn
 * from the static UpgradeList pools and granted into the static characterSheet, while the level
 * counters live in SceneSystem and gameManager, so the tests look for results there. Pools have to
 * be filled before the spin ends, because the final spin takes its perks out of them.
 */
#include "game/progression/upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/progression/panel_fixture.h"

namespace game {
namespace {

class UpgradeTest : public testing::PanelFixture {
  protected:
    // Six sheet perks in the tutorial pool and six weapon perks in the full pool, so every
    // drawn perk tells which pool it came from.
    void fillPools() {
        // The flags are pointers to members of upgradeSet, so perk() can switch on one flag for an
        // entry. The second argument ends up as the icon, which is what a test reads to tell the
        // pools apart.
        for (auto flag : {&upgradeSet::speedBuff, &upgradeSet::ROFBuff, &upgradeSet::damageBuff,
                          &upgradeSet::armorBuff, &upgradeSet::DOTArmorBuff, &upgradeSet::autoSwap})
            UpgradeList::tutorialUpgrades.push_back(perk(flag, "tutorial"));
        for (auto flag :
             {&upgradeSet::explosion, &upgradeSet::deathNova, &upgradeSet::DOTHealth,
              &upgradeSet::explosion1, &upgradeSet::deathNova1, &upgradeSet::DOTHealth1})
            UpgradeList::allUpgrades.push_back(perk(flag, "full"));
    }
    // The button sits on the same object as the slot's image. The index is not checked here, so it
    // must be 0 to 2.
    bool slotUsable(int slot) {
        return panel()
            .slotImages[static_cast<size_t>(slot)]
            ->getComponent<engine::ui::Button>()
            ->usable();
    }
    bool anySlotUsable() { return slotUsable(0) || slotUsable(1) || slotUsable(2); }
    bool arrowShown() { return panel().floatingArrowUI->activeInHierarchy(); }
};

// The prompt announces the level after the current one: run level 3 gives "Level 4".
TEST_F(UpgradeTest, IsCreatedHiddenWithThePromptOfTheComingLevel) {
    enterLevel(3, 7);
    ASSERT_TRUE(gameManager::upgradePanel);
    EXPECT_FALSE(gameManager::upgradePanel->activeSelf());
    showPanel();
    EXPECT_EQ(ui.text("UpgradePanel/Prompt/LevelText"), "Level 4");
    EXPECT_TRUE(ui.visible("UpgradePanel/Prompt"));
    EXPECT_FALSE(ui.visible("UpgradePanel/Roulette"));
    EXPECT_FALSE(anySlotUsable());
    EXPECT_FALSE(arrowShown());
}

TEST_F(UpgradeTest, NotYetHidesThePanelGivesTheControlsBackAndKeepsThePrompt) {
    enterLevel(2, 7);
    showPanel();
    ui.click("UpgradePanel/Prompt/NotYet");
    EXPECT_FALSE(gameManager::upgradePanel->activeSelf());
    EXPECT_TRUE(gameManager::controlFreak->activeSelf());
    showPanel();
    EXPECT_TRUE(ui.visible("UpgradePanel/Prompt/Proceed")) << "the same prompt next time";
}

TEST_F(UpgradeTest, RunLevelNineSpinsAndRunLevelTenGoesStraightOn) {
    fillPools();
    enterLevel(9, 7);
    showPanel();
    ui.click("UpgradePanel/Prompt/Proceed");
    EXPECT_EQ(SceneSystem::runLevel, 9);
    EXPECT_TRUE(ui.visible("UpgradePanel/Roulette"));
    EXPECT_FALSE(ui.visible("UpgradePanel/Prompt"));

    // Loading this level cuts the first panel's roulette off long before its last spin, so the
    // pool still has all six entries for the size check below.
    enterLevel(10, 7);
    showPanel();
    clickInFrame("UpgradePanel/Prompt/Proceed");
    // Proceeding at run level 10 does what a confirmation does elsewhere: the run level goes from
    // 10 to 11 and the difficulty from 7 to 8.
    EXPECT_EQ(SceneSystem::runLevel, 11);
    EXPECT_EQ(gameManager::difficultyModifier, 8);
    EXPECT_EQ(UpgradeList::allUpgrades.size(), 6u) << "no perk is offered";
    EXPECT_FALSE(characterSheet::loadout[0]->explosion);
}

TEST_F(UpgradeTest, SpinsTwentyTimesAndOnlyThenLetsASlotBeChosen) {
    fillPools();
    enterLevel(1, 7);
    showPanel();
    ui.click("UpgradePanel/Prompt/Proceed");
    double elapsed = 0.0;
    // Stops one spin short of the end, so the slots and the arrow are checked through all the
    // earlier spins. The 3 s limit ends the test if the counter gets stuck.
    while (panel().spinCounter() < upgrade::spinCount - 1) {
        ASSERT_FALSE(anySlotUsable()) << "at " << elapsed << " s";
        ASSERT_FALSE(arrowShown());
        step();
        elapsed += frame;
        ASSERT_LT(elapsed, 3.0);
    }
    // One sound per spin: the counter stands at 19, and so does the play count.
    EXPECT_EQ(mixer->playCount("roulette_spin"), 19u);
    while (panel().spinCounter() < upgrade::spinCount) {
        ASSERT_FALSE(anySlotUsable());
        step();
        elapsed += frame;
    }
    // Nominally 0.75 s and then 0.01 s, 0.02 s ... 0.20 s before the spins: 2.85 s.
    EXPECT_GE(elapsed, 2.85 - frame);
    // The waits add up to 0.75 + 0.01 × (1 + 2 + ... + 20) = 0.75 + 2.10 s. That is 21 waits, and
    // each can overrun by up to a frame because it ends on a frame boundary; the 22nd frame is
    // slack.
    EXPECT_LE(elapsed, 2.85 + 22 * frame);
    EXPECT_TRUE(slotUsable(0) && slotUsable(1) && slotUsable(2));
    EXPECT_TRUE(arrowShown()) << "the arrow comes with the buttons";
    // A further second without a new sound shows that the roulette has stopped for good.
    stepSeconds(1.0);
    EXPECT_EQ(mixer->playCount("roulette_spin"), 20u);
}

TEST_F(UpgradeTest, DrawsFromThePoolOfTheDifficulty) {
    struct Case {
        int32_t difficulty;
        const char* sprite;
        size_t tutorialLeft, fullLeft;
    };
    // Difficulties 5 and 6 lie on either side of the switch from the tutorial pool to the full
    // one. The pool in use shrinks from 6 to 3 and the other keeps its 6.
    for (const Case& c : {Case{5, "tutorial", 3, 6}, Case{6, "full", 6, 3}}) {
        SCOPED_TRACE(c.difficulty);
        // The pools are static, so without this the second case would start with what the first
        // one left over.
        UpgradeList::reset();
        fillPools();
        enterLevel(1, c.difficulty);
        spinToTheEnd();
        for (const auto& image : panel().slotImages)
            EXPECT_EQ(image->sprite, c.sprite);
        EXPECT_EQ(UpgradeList::tutorialUpgrades.size(), c.tutorialLeft);
        EXPECT_EQ(UpgradeList::allUpgrades.size(), c.fullLeft);
    }
}

TEST_F(UpgradeTest, TheFinalSpinTakesItsThreePerksOutOfThePool) {
    fillPools();
    // A copy, because the spin changes the pool itself.
    const auto before = UpgradeList::allUpgrades;
    enterLevel(1, 7);
    spinToTheEnd();
    const std::set<const upgradeSet*> shown{panel().upgradeSlots[0].get(),
                                            panel().upgradeSlots[1].get(),
                                            panel().upgradeSlots[2].get()};
    EXPECT_EQ(shown.size(), 3u) << "three different entries";
    ASSERT_EQ(UpgradeList::allUpgrades.size(), before.size() - 3);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& entry = before[i];
        const bool left = UpgradeList::allUpgrades.count(entry) == 1;
        // Used as an exclusive or: an entry is either still in the pool or shown in a slot. It
        // fails for a perk that is in both places and for one that is in neither.
        EXPECT_NE(left, shown.count(entry.get()) == 1) << "removed exactly the perks shown";
    }
}

TEST_F(UpgradeTest, ChoosingTwoSlotsGrantsBothAndShowsTheSecondText) {
    // Three perks for three slots: the final spin shows each once. Icons are named after the
    // texts the perks show.
    UpgradeList::allUpgrades = {
        perk(&upgradeSet::armorBuff, "Armor increased"),
        perk(&upgradeSet::ROFBuff, "Rate of fire increased"),
        perk(&upgradeSet::debuffROF1, "Secondary weapon now reduces rate of fire")};
    enterLevel(1, 7);
    spinToTheEnd();
    EXPECT_FALSE(ui.visible("UpgradePanel/Roulette/Confirm"));
    ui.click("UpgradePanel/Roulette/Slot0");
    EXPECT_TRUE(ui.visible("UpgradePanel/Roulette/Confirm"));
    // Which perk lands in which slot is random, so the expected text is taken from the perk's own
    // icon name.
    EXPECT_EQ(ui.text("UpgradePanel/Roulette/Description"), panel().upgradeSlots[0]->sprite);
    ui.click("UpgradePanel/Roulette/Slot2");
    EXPECT_EQ(ui.text("UpgradePanel/Roulette/Description"), panel().upgradeSlots[2]->sprite);
    const int granted =
        characterSheet::armorBuff + characterSheet::ROFBuff + characterSheet::loadout[1]->debuffROF;
    // Any two of the three perks add up to 2, so the sum holds whatever the draw. A choice does
    // not replace the one before it; both stay granted.
    EXPECT_EQ(granted, 2);
    EXPECT_FALSE(characterSheet::loadout[0]->debuffROF);
}

// The perk is put straight into a slot, without a spin. `autoSwap` is set first here and its text
// still wins, so the order in which flags are assigned has no influence on the text.
TEST_F(UpgradeTest, APerkWithSeveralFlagsGrantsAllAndShowsTheTextOfTheLastInCatalogueOrder) {
    enterLevel(1, 7);
    auto several = std::make_shared<upgradeSet>();
    several->autoSwap = true;
    several->speedBuff = true;
    several->debuffArmor1 = true;
    panel().upgradeSlots[1] = several;
    gameManager::upgradePanel->setActive(true);
    panel().selectSlot(1);
    EXPECT_TRUE(characterSheet::speedBuff);
    EXPECT_TRUE(characterSheet::autoSwap);
    EXPECT_TRUE(characterSheet::loadout[1]->debuffArmor);
    EXPECT_FALSE(characterSheet::loadout[0]->debuffArmor) << "the primary weapon is untouched";
    EXPECT_EQ(panel().description->text(),
              "Automatically swaps weapon every 5 seconds and no longer need to recharge");
}

TEST_F(UpgradeTest, ConfirmLoadsTheNextLevelOnceHoweverOftenItIsTapped) {
    fillPools();
    enterLevel(4, 7);
    spinToTheEnd();
    ui.click("UpgradePanel/Roulette/Slot1");
    // Both taps fall into the same frame, before the new scene has replaced the panel. If each one
    // counted, the run level would go from 4 to 6 instead of 5.
    const auto tapTwice = runtime.frameStarted().add([&] {
        ui.click("UpgradePanel/Roulette/Confirm");
        ui.click("UpgradePanel/Roulette/Confirm");
    });
    step();
    // Must go before the next step, or the handler would tap the confirm button of the new scene's
    // panel too.
    runtime.frameStarted().remove(tapTwice);
    EXPECT_EQ(SceneSystem::runLevel, 5);
    EXPECT_EQ(gameManager::difficultyModifier, 8);
    step();
    ASSERT_TRUE(gameManager::upgradePanel) << "the new scene made a new panel";
    // The run level is now 5, and the prompt names the one after it.
    EXPECT_EQ(gameManager::upgradePanel->getComponent<upgrade>()->promptLevelText->text(),
              "Level 6");
}

TEST_F(UpgradeTest, HidingThePanelMidSpinStopsItWithNothingRemoved) {
    fillPools();
    enterLevel(1, 7);
    showPanel();
    ui.click("UpgradePanel/Prompt/Proceed");
    // By the nominal waits the 15th spin comes at 0.75 + 0.01 × 120 = 1.95 s. Rounding to frames
    // can delay it, so the test asks for a count between the first and the last spin and not for
    // an exact one.
    stepSeconds(2.0);
    const int32_t reached = panel().spinCounter();
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, upgrade::spinCount - 1);
    gameManager::upgradePanel->setActive(false);
    // Long enough for the roulette to have finished if it were still running: 4 s in total against
    // a nominal 2.85 s.
    stepSeconds(2.0);
    EXPECT_EQ(panel().spinCounter(), reached);
    EXPECT_EQ(UpgradeList::allUpgrades.size(), 6u);
    gameManager::upgradePanel->setActive(true);
    // Showing the panel again does not hand out the slots of the spin that was cut off.
    EXPECT_FALSE(anySlotUsable());
}

// With one perk in the pool, slot 0 gets it and slots 1 and 2 get none. Choosing a slot without a
// perk grants nothing and leaves the text alone, but still reveals the confirm button, so a player
// is not stuck on the panel.
TEST_F(UpgradeTest, APoolShorterThanThreeLeavesTheLastSlotsWithoutAPerk) {
    UpgradeList::allUpgrades.push_back(perk(&upgradeSet::armorBuff, "only"));
    enterLevel(1, 7);
    spinToTheEnd();
    EXPECT_TRUE(UpgradeList::allUpgrades.empty());
    EXPECT_EQ(panel().slotImages[0]->sprite, "only");
    EXPECT_EQ(panel().slotImages[1]->sprite, "");
    ui.click("UpgradePanel/Roulette/Slot1");
    EXPECT_FALSE(characterSheet::armorBuff);
    EXPECT_EQ(ui.text("UpgradePanel/Roulette/Description"), "Choose a perk") << "left unchanged";
    EXPECT_TRUE(ui.visible("UpgradePanel/Roulette/Confirm")) << "the player can still go on";
    ui.click("UpgradePanel/Roulette/Slot0");
    EXPECT_TRUE(characterSheet::armorBuff);
}

// -1 and 3 are the nearest values outside the valid range 0 to 2. The message has to contain the
// rejected index.
TEST_F(UpgradeTest, RefusesASlotIndexOutsideTheThreeSlots) {
    enterLevel(1, 7);
    for (int32_t index : {-1, 3}) {
        try {
            panel().selectSlot(index);
            ADD_FAILURE() << index << " was accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(std::to_string(index)), std::string::npos);
        }
    }
}

// All other references are set, so the two slot images are the one thing left to complain about.
// The exception comes out of loadScene, and its message carries the object's name and the number
// of entries found.
TEST(UpgradeSetUpTest, APanelWithoutThreeSlotImagesIsRefusedByName) {
    engine::Runtime runtime(testing::isolatedRuntime());
    runtime.registerScene(1, [](engine::Scene& scene) {
        engine::Object& root = scene.createObject("BrokenPanel");
        root.addComponent<engine::AudioSource>("roulette_spin");
        auto& broken = root.addComponent<upgrade>();
        broken.floatingArrowUI = &root.createChild("Arrow");
        broken.upgradeConfirm = &root.createChild("Confirm");
        broken.panel = &root.createChild("Roulette");
        broken.prompt = &root.createChild("Prompt");
        broken.description = &root.createChild("Description").addComponent<engine::ui::Text>();
        broken.promptLevelText = &root.createChild("Level").addComponent<engine::ui::Text>();
        for (const char* name : {"Slot0", "Slot1"}) {
            engine::Object& slot = root.createChild(name);
            slot.addComponent<engine::ui::Button>();
            broken.slotImages.emplace_back(&slot.addComponent<engine::ui::Image>());
        }
    });
    try {
        runtime.loadScene(1);
        ADD_FAILURE() << "two slot images were accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("'BrokenPanel'"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("slotImages holds 2 entries"), std::string::npos)
            << error.what();
    }
    // This test does not use the panel fixture, so it clears the static entries itself before
    // other tests run.
    gameManager::reset();
}

}  // namespace
}  // namespace game
