/*
 * Follows protocol drops from the roll to the grant request sent to the online backend. The
 * fixture sets up the static icons and difficulty that a roll uses, and builds a protocol window
 * beside the equipment window it inherits. The first two tests check rolling and arming without
 * any backend. The last two sign in to a fake one, move the player onto the drops and answer the
 * windows with ok() or sell(). Requests are inspected only after the fake network has settled.
 */
#include "game/loot/protocol_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/loot/protocol_sprites.h"
#include "game/loot/protocol_window.h"
#include "game/online/inventory_item_stats.h"
#include "game/online/online_services.h"
#include "loot_fixture.h"
#include "tests/game/online/fake_backend.h"

namespace game::testing {
namespace {

class ProtocolDropTest : public LootFixture {
  protected:
    ProtocolDropTest() {
        // Static state that outlives a test, which is why the destructor resets it.
        protocolSprites::sprites = data.protocolIcons;
        gameManager::difficultyModifier = 6;
        window = &buildProtocolWindow(runtime.scene(), data);
    }
    ~ProtocolDropTest() override {
        // The backend is a local of the test body and is already destroyed here, so the shared
        // pointer to it must not be left for the next test.
        onlineServices().backend = nullptr;
        protocolSprites::reset();
    }

    protocolDrop& makeProtocol(engine::Vec3 at = {4.0f, 0.3f, 4.0f}) {
        return *runtime.scene().instantiate(*template_, at).getComponent<protocolDrop>();
    }

    std::shared_ptr<const engine::Template> template_ = protocolDropTemplate(data);
    // Hides the fixture's member of the same name. The equipment window is still reachable as
    // LootFixture::window.
    protocolWindow* window = nullptr;
};

TEST_F(ProtocolDropTest, RollsOneMainStatOfOneOrTwoAndNamesItsTierByTheSecondaryStatsAtOne) {
    // In the same order as the main array below, because the position of the raised stat picks the
    // name. The spelling must match the names the code produces.
    const std::array<std::string, 4> kinds = {"Longetivity Protocol", "Offensive Protocol",
                                              "Fortification Protocol", "Immunity Protocol"};
    const std::array<std::string, 6> prefixes = {"",        "Lite ",     "Improved ",
                                                 "Stable ", "Superior ", "Supercharged "};
    protocolDrop& drop = makeProtocol();
    std::map<int, int> tiers;
    std::set<int32_t> icons;
    for (int i = 0; i < 3000; ++i) {
        // Rolls the same drop again, so every stat must be set afresh. A leftover main stat would
        // make the count below 2.
        drop.randomize();
        const inventoryItemStats& p = *drop.loot;
        const std::array<int32_t, 4> main = {p.MaxHealth, p.DamagePerBullet, p.Armor, p.DOTArmor};
        const auto raised = std::count_if(main.begin(), main.end(), [](int32_t s) { return s; });
        ASSERT_EQ(raised, 1);
        const auto kind = std::find_if(main.begin(), main.end(), [](int32_t s) { return s; });
        ASSERT_TRUE(*kind == 1 || *kind == 2);
        const std::array<int32_t, 5> secondary = {p.statusDuration, p.hazardDuration, p.speed,
                                                  p.atkSpeed, p.statusRes};
        int ones = 0;
        for (int32_t s : secondary) {
            ASSERT_TRUE(s == 0 || s == 1);
            ones += s;
        }
        // The number of secondary stats at one picks the prefix: two of them with MaxHealth raised
        // give "Improved Longetivity Protocol".
        ASSERT_EQ(p.itemName, prefixes[static_cast<size_t>(ones)] +
                                  kinds[static_cast<size_t>(kind - main.begin())]);
        ASSERT_EQ(p.level, 6);
        ASSERT_EQ(p.isEquipped, -1);
        ASSERT_TRUE(p.instanceID.empty());
        icons.insert(p.imageIndex);
        ++tiers[ones];
    }
    // Across all the rolls, both the first and the last of the icon indexes 0 to 11 must turn up.
    EXPECT_EQ(*icons.begin(), 0);
    EXPECT_EQ(*icons.rbegin(), 11);
    // Each secondary stat is 1 with chance 1/3. None of five is (2/3)^5 = 32/243, and exactly one
    // is 5 * 1/3 * (2/3)^4 = 80/243.
    EXPECT_NEAR(tiers[0] / 3000.0, 32.0 / 243, 0.025) << "no prefix";
    EXPECT_NEAR(tiers[1] / 3000.0, 80.0 / 243, 0.03);

    gameManager::difficultyModifier = 0;
    drop.randomize();
    EXPECT_EQ(drop.loot->level, 1) << "at difficulty 0 a protocol has level 1";
}

TEST_F(ProtocolDropTest, ItIsArmedInTheFirstFrameWithoutEnemiesAndFallsBeforeItRests) {
    engine::Object& enemy = addLivingEnemy();
    protocolDrop& drop = makeProtocol({4.0f, 2.0f, 4.0f});
    // Three seconds cover the fall from a height of 2, while the enemy keeps the drop disarmed.
    step(64 * 3);
    EXPECT_FALSE(drop.col->enabled());
    EXPECT_FALSE(drop.rb) << "at rest";
    EXPECT_NEAR(drop.transform().position().y, 0.225f, 0.05f) << "it fell to the floor first";
    aim->allEnemies.clear();
    runtime.scene().destroy(enemy);
    // A single step is enough here, where an equipment drop needs 65.
    step();
    EXPECT_TRUE(drop.col->enabled()) << "no delay, unlike an equipment drop";
}

TEST_F(ProtocolDropTest, TouchingOpensTheWindowAndKeepingGrantsTheProtocolOnce) {
    BackendFixture net;
    onlineServices().backend = &net.backend;
    ASSERT_TRUE(net.signIn());
    engine::Object& controls = runtime.scene().createObject("controls");
    gameManager::controlFreak = &controls;
    // Closed by hand, so that finding it active later proves the touch opened it.
    window->object().setActive(false);
    // The random roll is overwritten before the touch, which fixes the window text and the
    // request. Three secondary stats at one match the "Stable" prefix.
    protocolDrop& drop = makeProtocol();
    *drop.loot =
        inventoryItemStats("Stable Longetivity Protocol", 7, 6, -1, 2, 0, 0, 0, 1, 1, 0, 0, 1);
    engine::Ref<engine::Object> lying = &drop.object();
    step(2);
    props->object().transform().setPosition(drop.transform().position() + engine::Vec3{0, 0.7f, 0});
    step(2);
    ASSERT_TRUE(window->object().activeSelf());
    EXPECT_FALSE(steering->movable);
    EXPECT_EQ(window->itemName->text(), "Stable Longetivity Protocol");
    // The main stat is shown as a converted amount, +41 for a stored 2 at level 6, while the
    // secondary stats appear as stored. Stats of zero are left out.
    EXPECT_EQ(window->foundItemDescription->text(),
              "Max Health +41\nStatus Duration on Enemies +1\nHazard Duration +1\n"
              "Status Duration Reduction +1\n");
    EXPECT_EQ(window->foundItemImage->sprite, "protocol_7");

    window->ok();
    // A second press must not send a second request, as the single grant counted below confirms.
    window->ok();
    step();
    EXPECT_FALSE(lying);
    EXPECT_TRUE(steering->movable);
    EXPECT_TRUE(controls.activeSelf());
    ASSERT_TRUE(net.settle());
    const auto grants = net.fake.requestsTo("POST /v1/functions/grantItem");
    ASSERT_EQ(grants.size(), 1u);
    // itemData packs the icon index in three digits, then the four main stats and the five
    // secondary ones in one digit each: 007, 2000, 11001. Comparing parsed JSON makes the order of
    // keys irrelevant.
    EXPECT_EQ(nlohmann::json::parse(grants[0].body)["params"],
              (nlohmann::json{{"itemName", "Stable Longetivity Protocol"},
                              {"itemLevel", 6},
                              {"itemData", "007200011001"},
                              {"isEquipped", -1}}));
}

TEST_F(ProtocolDropTest, FindsLyingOnEachOtherOpenTheirWindowsOneAfterTheOther) {
    // Enemies killed at one spot leave their finds on each other: one touch enters them all in
    // the same step, and each must still be offered once the one before it is answered.
    BackendFixture net;
    onlineServices().backend = &net.backend;
    ASSERT_TRUE(net.signIn());
    // The equipment find opens this inherited window, while the two protocols share the other.
    LootWindow& lootWindow = *LootFixture::window;
    window->object().setActive(false);
    const engine::Vec3 spot{4.0f, 0.3f, 4.0f};
    engine::Ref<engine::Object> finds[] = {&makeProtocol(spot).object(),
                                           &makeProtocol(spot).object(), &makeDrop(spot).object()};
    // Long enough for the equipment drop to pass its one-second delay, so that all three are armed
    // before the player arrives.
    step(64 * 3);
    props->object().transform().setPosition(spot + engine::Vec3{0, 0.7f, 0});
    for (int answered = 0; answered < 3; ++answered) {
        // The player does not move between answers, so the next window has to open without a new
        // touch.
        step(2);
        const bool protocolOpen = window->object().activeSelf();
        // Two bools that differ mean exactly one window is open. Both open or none open fails.
        ASSERT_NE(protocolOpen, lootWindow.object().activeSelf())
            << "one window at a time, after " << answered << " answered";
        if (protocolOpen) {
            window->ok();
        } else {
            lootWindow.sell();
        }
        step();
        // Counts the finds that still exist: 2, 1 and 0 after the three answers.
        const int lying = static_cast<int>(std::count_if(
            std::begin(finds), std::end(finds), [](const auto& find) { return bool(find); }));
        EXPECT_EQ(lying, 2 - answered) << "the answered find is taken";
    }
    // With nothing left to offer, no window may open again and the player must be free to move.
    step(2);
    EXPECT_FALSE(window->object().activeSelf());
    EXPECT_FALSE(lootWindow.object().activeSelf());
    EXPECT_TRUE(steering->movable);
}

}  // namespace
}  // namespace game::testing
