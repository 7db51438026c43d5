/*
 * Leads the running game through a scripted list of screens and requests a screenshot of each.
 * buildSteps describes the steps as callbacks, and frame, called at each frame start, takes the
 * current one through opening, waiting until it shows, settling and the picture. A step is closed
 * together with the opening of the next, and the program is asked to quit after the last. The
 * order of the list matters: steps use panels left open by earlier ones, and those inside a level
 * need the objects that "pilot-level" brings.
 */
#include "game/content/screen_tour.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/platform/log.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/health.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/online/account_controller.h"
#include "game/online/inventory_item_stats.h"

namespace game {
namespace {

// A protocol as a drop rolls one, for the protocol window's picture.
std::shared_ptr<inventoryItemStats> sampleProtocol() {
    return std::make_shared<inventoryItemStats>("Longetivity Protocol", 3, 6, -1, 2, 0, 0, 0, 1, 0,
                                                1, 0, 1);
}

// A hit no player survives, through the player's own health as an enemy's would come.
void lethalHit() {
    constexpr int32_t lethalDamage = 1'000'000;
    engine::Object* player = gameManager::playerReference.get();
    // Without a player or a health component nothing happens; the "game-over" step then runs out
    // of patience and is logged.
    if (health* hp = player ? player->getComponent<health>() : nullptr)
        hp->applyDamage(lethalDamage);
}

}  // namespace

ScreenTour::ScreenTour(engine::Runtime& runtime, std::filesystem::path folder, std::string sizeTag)
    : runtime_(runtime), ui_(runtime), folder_(std::move(folder)), sizeTag_(std::move(sizeTag)) {
    // The folder must exist before the first picture is written; one that is already there is no
    // error. Subscribing comes last, so that frame() finds the steps complete.
    std::filesystem::create_directories(folder_);
    buildSteps();
    listener_ = runtime_.frameStarted().add([this] { frame(); });
}

ScreenTour::~ScreenTour() {
    // The listener captures this and must not be called once the tour is gone.
    runtime_.frameStarted().remove(listener_);
}

void ScreenTour::buildSteps() {
    engine::ui::UiDriver& ui = ui_;
    // These helpers do nothing at once: they return functions that frame() runs later. Paths are
    // therefore stored by value, while ui refers to the member ui_, which lives as long as the
    // steps.
    const auto visible = [&ui](std::string path) {
        return [&ui, path = std::move(path)] { return ui.visible(path); };
    };
    const auto click = [&ui](std::string path) {
        return [&ui, path = std::move(path)] { ui.click(path); };
    };
    const auto toggle = [&ui](std::string path, bool on) {
        return [&ui, path = std::move(path), on] { ui.setToggle(path, on); };
    };
    const auto nothing = [] {};
    // A menu panel opened by a button and closed by its own.
    const auto panel = [&](std::string name, std::string opener, std::string shown,
                           std::string closer) {
        return Step{std::move(name), click(std::move(opener)), visible(std::move(shown)), 60,
                    click(std::move(closer))};
    };

    // "paragon" closes nothing because "paragon-confirm" presses a button inside the panel it
    // leaves open, and then closes that panel itself. In the same way "perk-prompt" and
    // "perk-roulette" leave the upgrade panel to "perk-chosen".
    steps_ = {
        {"main-menu", nothing,
         [&ui] {
             // The controller is tested before it is used, as this is asked from the second frame
             // on, when there may be none yet. The picture waits for the sign-in, the end of the
             // waiting notice and the profile summary.
             return AccountController::controller && AccountController::controller->signedIn &&
                    !ui.visible("MainMenu/Levels/Waiting") &&
                    ui.visible("OnlineMenu/Profile/Summary");
         },
         90, nothing},
        panel("stats", "OnlineMenu/Buttons/Stats", "MenuPanels/StatsPanel",
              "MenuPanels/StatsPanel/Close"),
        panel("skins", "OnlineMenu/Buttons/Skins", "MenuPanels/ShopPanel",
              "MenuPanels/ShopPanel/Close"),
        {"store", toggle("MainMenu/StoreToggle", true), visible("MenuPanels/StorePanel"), 60,
         toggle("MainMenu/StoreToggle", false)},
        {"protocols", toggle("MainMenu/ProtocolsToggle", true),
         visible("MenuPanels/ProtocolManager/ProtocolPanel"), 90,
         toggle("MainMenu/ProtocolsToggle", false)},
        {"paragon", click("ParagonMenu/ParagonButton"), visible("ParagonMenu/ParagonPanel"), 60,
         nothing},
        panel("paragon-confirm", "ParagonMenu/ParagonPanel/Health/Upgrade",
              "ParagonMenu/ParagonPanel/Confirm", "ParagonMenu/ParagonPanel/Close"),
        panel("settings", "MainMenu/Levels/Settings", "MenuPanels/SettingsPanel",
              "MenuPanels/SettingsPanel/Close"),
        panel("email-login", "MainMenu/RecoveryButton", "MenuPanels/AddLoginPanel",
              "MenuPanels/AddLoginPanel/Close"),
        panel("ranking-empty", "OnlineMenu/Buttons/Leaderboard", "Leaderboards/LeaderboardPanel",
              "Leaderboards/LeaderboardPanel/CloseLeaderboard"),
        panel("friend-ranks", "OnlineMenu/Buttons/FriendsLeaderboard",
              "Leaderboards/FriendsLeaderboardPanel",
              "Leaderboards/FriendsLeaderboardPanel/CloseFriendsLeaderboard"),
        panel("friends", "OnlineMenu/Buttons/Friends", "Friends/FriendPanel",
              "Friends/FriendPanel/CloseFriends"),
        // The first card's level, which the tutorial pilot plays by itself.
        {"pilot-level", click("MainMenu/Levels/Card0/Play"),
         [] { return bool(gameManager::playerReference); }, 300, nothing},
        {"lesson", nothing, visible("TutorialCanvas/MovingLesson/Close"), 30,
         click("TutorialCanvas/MovingLesson/Close")},
        {"level", nothing, [] { return true; }, 120, nothing},
        // As the exit does when the player reaches it.
        {"perk-prompt",
         [] {
             gameManager::controlFreak->setActive(false);
             gameManager::upgradePanel->setActive(true);
         },
         visible("UpgradePanel/Prompt"), 10, nothing},
        {"perk-roulette", click("UpgradePanel/Prompt/Proceed"), visible("UpgradePanel/Roulette"),
         150, nothing},
        {"perk-chosen", click("UpgradePanel/Roulette/Slot1"), [] { return true; }, 10,
         [] {
             // Undoes "perk-prompt" in reverse order: the panel goes first, then the controls
             // return.
             gameManager::upgradePanel->setActive(false);
             gameManager::controlFreak->setActive(true);
         }},
        // As a drop does when the player touches it.
        {"loot",
         [this] {
             // A bare object stands in for the drop that displayInfo takes. The primary weapon
             // already equipped serves as the found item, so the item and the slot number passed
             // with it agree.
             engine::Object& drop = runtime_.scene().createObject("TourDrop");
             LootWindow& window = *gameManager::lootWindow;
             window.object().setActive(true);
             const int32_t slot = characterSheet::primaryWeaponSlot;
             window.displayInfo(characterSheet::equipments[slot], slot, drop);
         },
         [] { return true; }, 10, [] { gameManager::lootWindow->object().setActive(false); }},
        {"protocol-found",
         [this] {
             engine::Object& drop = runtime_.scene().createObject("TourProtocol");
             protocolWindow& window = *gameManager::protocolWindow;
             window.object().setActive(true);
             window.displayInfo(sampleProtocol(), drop);
         },
         [] { return true; }, 10, [] { gameManager::protocolWindow->object().setActive(false); }},
        panel("inventory", "InventoryOpener/OpenInventory", "Inventory/Screen",
              "Inventory/Screen/Close"),
        panel("pause", "PauseOpener/PauseButton", "PauseMenu/PausePanel",
              "PauseMenu/PausePanel/Resume"),
        {"game-over", lethalHit, visible("GameOverCanvas/GameOver"), 30, nothing},
        // The countdown ends the run: the menu opens with its results.
        {"results", nothing, visible("MenuPanels/ResultsPanel"), 150,
         click("MenuPanels/ResultsPanel/Continue")},
        panel("ranking-after-run", "OnlineMenu/Buttons/Leaderboard",
              "Leaderboards/LeaderboardPanel/Rows/Content/LeaderboardListing",
              "Leaderboards/LeaderboardPanel/CloseLeaderboard"),
    };
}

void ScreenTour::frame() {
    // Reached one frame after the last step finished, which leaves its requested picture a frame
    // to be taken before the quit.
    if (current_ >= steps_.size()) {
        runtime_.requestQuit();
        return;
    }
    Step& step = steps_[current_];
    // Opening uses up a frame of its own, so shown() is first asked on the following one.
    if (!opened_) {
        step.open();
        opened_ = true;
        waited_ = settled_ = 0;
        return;
    }
    // settled_ stays 0 until the screen first shows; from then on shown() is not asked again, and
    // a screen that hides itself meanwhile is still pictured. With settleFrames 60, the counts 1
    // to 59 return and the 60th takes the picture. A screen that stays hidden for patienceFrames
    // checks is logged, and the tour goes on to the next step without a picture.
    if (settled_ == 0 && !step.shown()) {
        if (++waited_ < patienceFrames) return;
        engine::log::error("screen tour: '{}' did not show; no picture of it", step.name);
    } else if (++settled_ < step.settleFrames) {
        return;
    } else {
        // The step "stats" with the size tag "wide" gives "stats-wide.png", so runs at different
        // sizes can share a folder.
        engine::requestScreenshot((folder_ / (step.name + "-" + sizeTag_ + ".png")).string());
    }
    // Closed with the next step's opening, after this frame's picture; the last stays open
    // until the quit.
    const std::function<void()> close = step.close;
    ++current_;
    opened_ = false;
    if (current_ < steps_.size()) {
        // The next step's open is replaced by a function that first runs this step's close, both
        // within one frame. The capture copies the old open before the assignment, so the new
        // function does not call itself. A step that never showed is closed this way too.
        steps_[current_].open = [close, open = steps_[current_].open] {
            close();
            open();
        };
    }
}

}  // namespace game
