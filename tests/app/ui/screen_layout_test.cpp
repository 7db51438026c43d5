// Every screen of the menu and the level, at the four window sizes the game is made for, keeps
// the layout rules of screen_layout.h; every modal panel closes by the back key.

#include "screen_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/input/scripted_input.h"
#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "game/combat/health.h"
#include "game/content/game_process.h"
#include "game/content/notice_popup.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/run_record.h"
#include "game/core/scene_system.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/online/account_controller.h"
#include "game/online/inventory_item_stats.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "game/run/ad_reward.h"
#include "game/run/run_results.h"
#include "game/tutorial/tutorial_parent.h"
#include "tests/game/temp_file.h"

namespace app::testing {
namespace {

const glm::vec2 kWindows[] = {
    {1280.0f, 720.0f}, {1920.0f, 1080.0f}, {2400.0f, 1080.0f}, {800.0f, 600.0f}};

void resetRecords() {
    game::AccountController::reset();
    game::PlayFabSaves::reset();
    game::PlayFabInventory::reset();
    game::SceneSystem::reset();
    game::characterSheet::reset();
    game::gameManager::reset();
    game::runRecord::reset();
}

game::OnlineSettings embedded() {
    game::OnlineSettings settings;
    settings.dataFolder = game::testing::tempFile("data");
    std::filesystem::create_directories(settings.dataFolder);
    return settings;
}

// The whole game, headless, against the embedded backend, at 30 frames per second.
class ScreenLayoutTest : public ::testing::Test {
  protected:
    ScreenLayoutTest()
        : clean_(),
          runtime(game::testing::isolatedRuntime()),
          game(runtime, embedded()),
          ui(runtime) {}
    ~ScreenLayoutTest() override { engine::ui::UiSystem::setScreenSize({1280.0f, 720.0f}); }

    void frame() {
        runtime.step(1.0 / 30.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool playUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
        }
        return true;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    // The object at `path` ("Root/Child/..."), active or not.
    engine::Object& object(const std::string& path) {
        const size_t slash = path.find('/');
        engine::Object* root = runtime.scene().find(path.substr(0, slash), true);
        if (!root) root = runtime.keptScene().find(path.substr(0, slash), true);
        if (root && slash == std::string::npos) return *root;
        engine::Transform* found = root ? root->transform().find(path.substr(slash + 1)) : nullptr;
        if (!found) throw std::logic_error("no object " + path);
        return found->object();
    }
    // Shows a panel a screen opens itself (a popup, a confirmation), checks it and closes it by
    // the back key.
    void expectTidyWindow(const std::string& path) {
        SCOPED_TRACE(path);
        object(path).setActive(true);
        frame();
        expectTidy(path);
        tapBackKey();
        EXPECT_FALSE(ui.visible(path)) << "the back key closes it";
    }
    // Pressed in one frame, released in the next, as a player taps it.
    void tapBackKey() {
        runtime.input().scripted().setKey(engine::Key::Escape, true);
        frame();
        runtime.input().scripted().setKey(engine::Key::Escape, false);
        frame();
    }

    void expectTidy(const std::string& screen) {
        for (glm::vec2 window : kWindows) {
            std::string listed;
            for (const std::string& problem : layout.problems(runtime, window))
                listed += "\n  " + problem;
            EXPECT_TRUE(listed.empty())
                << screen << " at " << window.x << "x" << window.y << ":" << listed;
        }
    }

    struct CleanRecords {
        CleanRecords() { resetRecords(); }
        ~CleanRecords() { resetRecords(); }
    } clean_;
    engine::Runtime runtime;
    game::GameProcess game;
    engine::ui::UiDriver ui;
    ScreenLayout layout;
};

// The rules themselves, on a screen that breaks each once: two labels over each other, a label
// too long for its panel, a button past the window's right edge.
TEST(ScreenLayout, FindsOverlapsTextsLeavingTheirPanelAndButtonsOutsideTheWindow) {
    engine::Runtime runtime;
    engine::Object& root = runtime.scene().createObject("Screen");
    auto& canvas = root.addComponent<engine::ui::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    const auto place = [&](const char* name, engine::Object& parent, engine::Vec2 at,
                           engine::Vec2 size) -> engine::Object& {
        engine::Object& made = parent.createChild(name);
        made.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.5f}, size, at);
        return made;
    };
    for (const char* name : {"First", "Second"})
        place(name, root, {0.0f, 200.0f}, {400.0f, 60.0f})
            .addComponent<engine::ui::Text>("Overlapping words")
            .alignment = engine::ui::TextAlignment::MiddleCenter;
    engine::Object& panel = place("Panel", root, {0.0f, -100.0f}, {200.0f, 60.0f});
    panel.addComponent<engine::ui::Image>();
    place("Long", panel, {0.0f, 0.0f}, {200.0f, 60.0f})
        .addComponent<engine::ui::Text>("Far too long a line for so small a panel")
        .wrap = false;
    engine::Object& off = place("Off", root, {700.0f, 0.0f}, {200.0f, 60.0f});
    off.addComponent<engine::ui::Image>();
    off.addComponent<engine::ui::Button>();

    ScreenLayout layout;
    const std::vector<std::string> found = layout.problems(runtime, {1280.0f, 720.0f});
    engine::ui::UiSystem::setScreenSize({1280.0f, 720.0f});
    ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("Screen/Off leaves the window"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("Screen/First"), std::string::npos) << found[1];
    EXPECT_NE(found[1].find("overlaps Screen/Second"), std::string::npos) << found[1];
    EXPECT_NE(found[2].find("Screen/Panel/Long"), std::string::npos) << found[2];
    EXPECT_NE(found[2].find("leaves Screen/Panel"), std::string::npos) << found[2];
}

TEST_F(ScreenLayoutTest, EveryMenuScreenHoldsAtEverySizeAndEachPanelClosesByTheBackKey) {
    // A run just over: the menu opens with its results.
    game::runRecord::begin();
    game::runRecord::enemyKilled(3);
    game::runRecord::levelCleared(3);
    game.start();
    frames(2);
    ASSERT_TRUE(ui.visible("MenuPanels/ResultsPanel"));
    expectTidy("run results over the menu before the profile is known");
    tapBackKey();
    EXPECT_FALSE(ui.visible("MenuPanels/ResultsPanel"));
    // A tutorial stage's end, whose heading is the longer one.
    game::runRecord::begin();
    game::runRecord::levelCleared(1);
    game::runRecord::tutorialStageCompleted();
    runtime.loadScene(game::SceneSystem::mainIndex);
    frames(2);
    ASSERT_EQ(ui.text("MenuPanels/ResultsPanel/Title"), game::runResults::stageCompleteHeading);
    expectTidy("results of a tutorial stage");
    tapBackKey();
    expectTidy("main menu before the profile is known");
    ASSERT_TRUE(playUntil([this] {
        return game::AccountController::controller &&
               game::AccountController::controller->signedIn &&
               !ui.visible("MainMenu/Levels/Waiting") && ui.visible("OnlineMenu/Profile/Summary");
    }));
    expectTidy("main menu with the player's record");
    // The first tutorial stage done and no paragon level bought: the paragon hint shows.
    game::PlayFabSaves::highestDifficulty = 3;
    frame();
    ASSERT_TRUE(ui.visible("ParagonMenu/ParagonHint"));
    expectTidy("main menu with the paragon hint");
    game::PlayFabSaves::highestDifficulty = 0;
    frame();

    struct Panel {
        const char* opener;  // a button, or a toggle
        const char* panel;
        std::vector<const char*> windows;  // opened inside the panel
    };
    const Panel panels[] = {
        {"OnlineMenu/Buttons/Stats", "MenuPanels/StatsPanel", {}},
        {"OnlineMenu/Buttons/Skins", "MenuPanels/ShopPanel", {}},
        {"MainMenu/StoreToggle", "MenuPanels/StorePanel", {}},
        {"MainMenu/ProtocolsToggle",
         "MenuPanels/ProtocolManager/ProtocolPanel",
         {"Popup", "EquipWindow", "UpgradeConfirm"}},
        {"ParagonMenu/ParagonButton", "ParagonMenu/ParagonPanel", {"Confirm"}},
        {"MainMenu/RecoveryButton", "MenuPanels/AddLoginPanel", {}},
        {"OnlineMenu/Buttons/Leaderboard", "Leaderboards/LeaderboardPanel", {}},
        {"OnlineMenu/Buttons/FriendsLeaderboard", "Leaderboards/FriendsLeaderboardPanel", {}},
        {"OnlineMenu/Buttons/Friends", "Friends/FriendPanel", {}},
        {"MainMenu/Levels/Settings", "MenuPanels/SettingsPanel", {}},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.panel);
        const std::string opener = p.opener;
        const bool toggle = opener.ends_with("Toggle");
        if (toggle) {
            ui.setToggle(opener, true);
        } else {
            ui.click(opener);
        }
        ASSERT_TRUE(playUntil([&] { return ui.visible(p.panel); }));
        frames(40);  // lists answered, labels refreshed
        expectTidy(p.panel);
        for (const char* window : p.windows)
            expectTidyWindow(std::string(p.panel) + "/" + window);
        tapBackKey();
        EXPECT_FALSE(ui.visible(p.panel)) << "the back key closes it";
        EXPECT_FALSE(ui.visible(std::string(p.panel) + "Backdrop"));
        if (toggle) {
            EXPECT_FALSE(ui.isOn(opener)) << "closing it turns its toggle off";
        }
    }

    // What the store's free-coins video says when it does not finish, over the store.
    ui.setToggle("MainMenu/StoreToggle", true);
    game::showNotice(runtime.scene(), game::AdReward::unfinishedNotice);
    frame();
    expectTidy("notice popup");
    tapBackKey();
    EXPECT_EQ(runtime.scene().find("Notice", true), nullptr) << "the back key closes it";
    EXPECT_TRUE(ui.visible("MenuPanels/StorePanel"));
}

TEST_F(ScreenLayoutTest, EveryLevelScreenHoldsAtEverySize) {
    runtime.setTargetFrameRate(30);
    // A video is ready by the time the player dies, and the coins suffice: both revives show.
    engine::RewardedVideo::of(runtime).initialize();
    game::PlayFabSaves::cyberCoins = 40;
    game::SceneSystem::startGame(6);
    ASSERT_TRUE(playUntil([] { return bool(game::gameManager::playerReference); }));
    frames(30);
    expectTidy("level");

    // As the exit does when the player reaches it.
    game::gameManager::controlFreak->setActive(false);
    game::gameManager::upgradePanel->setActive(true);
    frame();
    expectTidy("perk prompt");
    ui.click("UpgradePanel/Prompt/Proceed");
    frames(100);  // the roulette has stopped
    expectTidy("perk roulette");
    ui.click("UpgradePanel/Roulette/Slot1");
    frame();
    expectTidy("perk chosen");
    game::gameManager::upgradePanel->setActive(false);

    // As a drop does when the player touches it: the found item beside the one it would replace.
    engine::Object& drop = runtime.scene().createObject("Drop");
    game::LootWindow& loot = *game::gameManager::lootWindow;
    loot.object().setActive(true);
    loot.displayInfo(game::characterSheet::equipments[game::characterSheet::primaryWeaponSlot],
                     game::characterSheet::primaryWeaponSlot, drop);
    frame();
    expectTidy("loot window");
    loot.object().setActive(false);

    game::protocolWindow& protocol = *game::gameManager::protocolWindow;
    protocol.object().setActive(true);
    protocol.displayInfo(std::make_shared<game::inventoryItemStats>("Longetivity Protocol", 3, 6,
                                                                    -1, 2, 0, 0, 0, 1, 0, 1, 0, 1),
                         drop);
    frame();
    expectTidy("protocol window");
    protocol.object().setActive(false);

    ui.click("InventoryOpener/OpenInventory");
    frame();
    expectTidy("inventory");
    tapBackKey();
    EXPECT_FALSE(ui.visible("Inventory/Screen")) << "the back key closes it";

    tapBackKey();
    ASSERT_TRUE(ui.visible("PauseMenu/PausePanel"));
    expectTidy("pause panel");
    tapBackKey();
    EXPECT_FALSE(ui.visible("PauseMenu/PausePanel"));

    // A lethal hit: the game-over window with both revives offered, then with the run's revive
    // used, and the countdown's end: the run's results over the menu.
    engine::Object& player = *game::gameManager::playerReference;
    player.getComponent<game::health>()->applyDamage(1'000'000);
    frame();
    ASSERT_TRUE(ui.visible("GameOverCanvas/GameOver"));
    EXPECT_TRUE(ui.visible("GameOverCanvas/GameOver/Revive"));
    EXPECT_TRUE(ui.visible("GameOverCanvas/GameOver/ReviveVideo"));
    expectTidy("game-over window");
    engine::Object& window = *game::gameManager::gameOverWindow;
    window.setActive(false);
    game::SceneSystem::hasRevivedOnce = true;
    window.setActive(true);
    frame();
    EXPECT_FALSE(ui.visible("GameOverCanvas/GameOver/Revive"));
    expectTidy("game-over window, no revive left");
    ASSERT_TRUE(playUntil([this] { return ui.visible("MenuPanels/ResultsPanel"); }));
    frame();
    expectTidy("run results after a death");
}

// The taught stage with every hint and lesson card the tutorial shows, each on its own.
TEST_F(ScreenLayoutTest, EveryTutorialScreenHoldsAtEverySize) {
    runtime.setTargetFrameRate(30);
    game::SceneSystem::startGame(game::tutorialParent::taughtDifficulty);
    ASSERT_TRUE(playUntil([] { return bool(game::gameManager::playerReference); }));
    frames(2);
    const char* shown[] = {"TutorialCanvas/MoveHint", "TutorialCanvas/FireHint",
                           "TutorialCanvas/Controls/AITutMove",
                           "TutorialCanvas/Controls/AITutShoot"};
    for (const char* path : shown) {
        SCOPED_TRACE(path);
        object(path).setActive(true);
        frame();
        expectTidy(path);
        object(path).setActive(false);
    }
    for (const char* card : {"TutorialCanvas/MovingLesson", "TutorialCanvas/FiringLesson"}) {
        SCOPED_TRACE(card);
        engine::Object& lesson = object(card);
        lesson.setActive(true);
        object(std::string(card) + "/Slide 3").setActive(true);
        object(std::string(card) + "/Close").setActive(true);
        frame();
        expectTidy(card);
        lesson.setActive(false);
    }
}

}  // namespace
}  // namespace app::testing
