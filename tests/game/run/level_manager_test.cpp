/*
 * Tests levelManager, which shows or hides level cards and energy-cost displays according to the
 * player's highest difficulty. The fixture builds a menu in the runtime's scene; the tests then
 * change the static PlayFabSaves state and call getData, whose refresh reaches the manager without
 * a frame being stepped. That state is shared by the whole process, so it is reset before and
 * after each test.
 */
#include "game/run/level_manager.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "game/online/play_fab_saves.h"
#include "game/run/level_select.h"

namespace game {
namespace {

// A menu with cards for a ladder of starting difficulties and two energy-cost displays.
class LevelManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayFabSaves::reset();
        engine::Scene& scene = runtime.scene();
        engine::Object& menu = scene.createObject("levels");
        for (int32_t difficulty : {0, 3, 5, 6, 11, 16}) {
            engine::Object& card = scene.createObject("card" + std::to_string(difficulty));
            card.addComponent<levelSelect>().startingDifficulty = difficulty;
            cards.emplace_back(card);
        }
        for (int i = 0; i < 2; ++i)
            costs.emplace_back(scene.createObject("energyCost"));
        notice = &scene.createObject("waiting");
        manager = &menu.addComponent<levelManager>();
        manager->card = cards;
        manager->resourceCostDisplay = costs;
        manager->waitingNotice = notice;
    }
    void TearDown() override { PlayFabSaves::reset(); }

    // Keeps the order of the cards list, so position 0 is the card for difficulty 0 and position 5
    // the one for 16.
    std::vector<bool> shownCards() const {
        std::vector<bool> shown;
        for (const auto& card : cards)
            shown.push_back(card->activeSelf());
        return shown;
    }

    engine::Runtime runtime;
    std::vector<engine::Ref<engine::Object>> cards, costs;
    engine::Ref<engine::Object> notice;
    levelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, EachRefreshShowsTheCardsReachedAndHidesTutorialsOnceRanked) {
    struct Case {
        int32_t highest;
        std::vector<bool> cards;  // for 0, 3, 5, 6, 11, 16
        bool costs;
    };
    // A card needs a starting difficulty no higher than the highest reached: at 4 the cards for 0
    // and 3 show. At 10 the low cards are still there; at 11 those for 0, 3 and 5 are gone, 6 and
    // 11 show, and the costs appear.
    const Case cases[] = {
        {0, {true, false, false, false, false, false}, false},
        {4, {true, true, false, false, false, false}, false},
        {10, {true, true, true, true, false, false}, false},
        {11, {false, false, false, true, true, false}, true},
        {20, {false, false, false, true, true, true}, true},
    };
    PlayFabSaves::statisticsRead = true;
    for (const auto& c : cases) {
        SCOPED_TRACE("highest difficulty " + std::to_string(c.highest));
        PlayFabSaves::playerData["HighestDifficulty"] = c.highest;
        PlayFabSaves::getData();
        EXPECT_EQ(shownCards(), c.cards);
        for (const auto& display : costs)
            EXPECT_EQ(display->activeSelf(), c.costs);
    }
}

TEST_F(LevelManagerTest, NoCardShowsUntilThePlayersStatisticsHaveBeenRead) {
    const std::vector<bool> none(cards.size(), false);
    manager->updateData();
    EXPECT_EQ(shownCards(), none);
    EXPECT_TRUE(notice->activeSelf());
    PlayFabSaves::getData();
    EXPECT_EQ(shownCards(), none) << "a refresh before the statistics answer knows nothing";
    EXPECT_TRUE(notice->activeSelf());

    PlayFabSaves::statisticsRead = true;  // a new account: its statistics are empty
    // With the statistics read but no HighestDifficulty entry, the player counts as being at 0, so
    // the first card shows and the notice goes away.
    PlayFabSaves::getData();
    EXPECT_EQ(shownCards(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(LevelManagerTest, ListensToRefreshesOnlyWhileEnabled) {
    PlayFabSaves::statisticsRead = true;
    PlayFabSaves::playerData["HighestDifficulty"] = 20;
    PlayFabSaves::getData();
    // Ends the test unless the card for 16 is already visible, since the checks below rely on that
    // starting point.
    ASSERT_TRUE(cards[5]->activeSelf());
    manager->setEnabled(false);
    PlayFabSaves::playerData["HighestDifficulty"] = 0;
    PlayFabSaves::getData();
    EXPECT_TRUE(cards[5]->activeSelf()) << "a disabled manager does not redraw";
    manager->setEnabled(true);
    // No getData call comes in between, so the redraw has to come from setEnabled itself.
    EXPECT_FALSE(cards[5]->activeSelf()) << "enabling redraws from the cached profile";
    EXPECT_TRUE(cards[0]->activeSelf());
}

}  // namespace
}  // namespace game
