/*
 * Checks how a scene component copies its two lists of perk assets into the static pools of
 * UpgradeList. The scene builder reads the fixture's lists at the moment the scene is loaded, so a
 * test fills `tutorial` and `full` first and calls startList afterwards. The pools outlive the
 * scenes and are shared by the whole process, which is why they are reset before and after a test.
 */
#include "game/progression/upgrade_list_behaviour.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/runtime.h"
#include "game/progression/upgrade_list.h"
#include "tests/engine/log_capture.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

std::shared_ptr<const UpgradeData> asset(const char* name) {
    auto made = std::make_shared<UpgradeData>();
    made->name = name;
    return made;
}

class UpgradeListBehaviourTest : public ::testing::Test {
  protected:
    UpgradeListBehaviourTest() : runtime(testing::isolatedRuntime()) {
        runtime.registerScene(2, [this](engine::Scene& scene) {
            auto& list = scene.createObject("Perks").addComponent<upgradeList>();
            list.tutorialUpgrades = tutorial;
            list.upgrades = full;
        });
    }
    void SetUp() override { UpgradeList::reset(); }
    void TearDown() override { UpgradeList::reset(); }

    // Loads a scene whose perk list holds `tutorial` and `full` and lets it start.
    void startList() {
        runtime.loadScene(2);
        runtime.step(0.02);
    }

    std::vector<std::shared_ptr<const UpgradeData>> tutorial, full;
    engine::Runtime runtime;
};

// The second load finds the pools still filled and adds to them, so {a, b} grows to a, b, a, b.
// The record of `b` is in both lists, and neither pool drops it because the other has it.
TEST_F(UpgradeListBehaviourTest, EveryStartAppendsTheListsInOrderWithoutClearing) {
    const auto a = asset("a"), b = asset("b"), c = asset("c");
    tutorial = {a, b};
    full = {b, c};
    startList();
    startList();
    const UpgradeList::pool tutorialPool{a->data, b->data, a->data, b->data};
    const UpgradeList::pool fullPool{b->data, c->data, b->data, c->data};
    EXPECT_EQ(UpgradeList::tutorialUpgrades, tutorialPool) << "references to the assets' records";
    EXPECT_EQ(UpgradeList::allUpgrades, fullPool);
    EXPECT_EQ(UpgradeList::allUpgrades.size(), 4u);
    EXPECT_EQ(UpgradeList::allUpgrades.count(c->data), 2u);
}

// The null follows two valid entries, one of them in the other list. Empty pools therefore show
// that one bad entry keeps the good ones out as well.
TEST_F(UpgradeListBehaviourTest, AnEmptyEntryIsNamedAndLeavesBothPoolsAsTheyWere) {
    tutorial = {asset("a")};
    full = {asset("b"), nullptr};
    engine::testing::LogCapture log;
    startList();
    EXPECT_NE(log.text().find("'Perks'"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("upgrades[1]"), std::string::npos) << log.text();
    EXPECT_TRUE(UpgradeList::tutorialUpgrades.empty());
    EXPECT_TRUE(UpgradeList::allUpgrades.empty());
}

}  // namespace
}  // namespace game
