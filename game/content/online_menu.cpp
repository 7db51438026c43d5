#include "game/content/online_menu.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/friends_screen.h"
#include "game/content/leaderboard_screen.h"
#include "game/content/menu_widgets.h"
#include "game/content/online_screens_data.h"
#include "game/online/game_controller.h"
#include "game/online/play_fab_controller.h"
#include "rules/skin_prices.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

constexpr int menuSortOrder = 5;
// Captions of the small buttons, which the default size would wrap.
constexpr int smallCaption = 22;
const Vec4 panelColour{0.06f, 0.08f, 0.13f, 0.97f};
const Vec4 cellColour{0.11f, 0.14f, 0.22f, 1.0f};
const Vec4 lockColour{0.02f, 0.02f, 0.04f, 0.85f};
const Vec2 rowButton{176.0f, 56.0f};

engine::ui::Button& smallCaptioned(engine::ui::Button& button) {
    button.object().getComponentInChildren<engine::ui::Text>()->fontSize = smallCaption;
    return button;
}

// A button that calls `action` on the screen while the screen exists.
template <typename Screen, typename Declaring>
engine::ui::Button& forward(engine::Object& parent, const std::string& name,
                            const std::string& caption, Vec2 position, Vec2 size, Screen& screen,
                            void (Declaring::*action)()) {
    engine::ui::Button& made = w::button(parent, name, caption, position, size,
                                         [live = engine::Ref<Screen>(screen), action] {
                                             if (live) (live.get()->*action)();
                                         });
    return size.x < 200.0f ? smallCaptioned(made) : made;
}

PlayFabController& accountStrip(engine::Object& root) {
    engine::Object& strip = root.createChild("AccountStrip");
    strip.addComponent<engine::ui::RectTransform>().stretch();
    auto& controller = strip.addComponent<PlayFabController>();
    controller.displayNameText =
        w::label(strip, "DisplayName", "", {-760.0f, 402.0f}, {380.0f, 40.0f}, 32);
    controller.userIdText = w::label(strip, "UserId", "", {-760.0f, 366.0f}, {380.0f, 30.0f}, 22);
    controller.debugMsg = w::label(strip, "Status", "", {-760.0f, 336.0f}, {380.0f, 30.0f}, 20);
    const engine::Ref<PlayFabController> live(controller);
    w::field(strip, "FriendSearch", "Friend's player id", engine::ui::InputContentType::Standard,
             {-400.0f, 372.0f}, {300.0f, 56.0f}, [live](const std::string& typed) {
                 if (live) live->UpdateFriendSearchID(typed);
             });
    forward(strip, "AddFriend", "Add friend", {-160.0f, 372.0f}, {160.0f, 56.0f}, controller,
            &PlayFabController::AddFriend);
    // The menu's sign-out: ends a Facebook sign-in first, otherwise signs out and quits.
    forward(strip, "SignOut", "Sign out", {-300.0f, -440.0f}, {260.0f, 70.0f}, controller,
            &PlayFabController::SignOut);
    return controller;
}

void statsPanel(engine::Object& root, GameController& controller) {
    engine::Object& panel =
        w::panel(root, "StatsPanel", {0.0f, 0.0f}, {720.0f, 640.0f}, panelColour);
    w::label(panel, "Title", "Statistics", {0.0f, 260.0f}, {640.0f, 60.0f}, 44);
    controller.userIdText = w::label(panel, "UserId", "", {0.0f, 190.0f}, {640.0f, 40.0f}, 26);
    controller.hightScoreText =
        w::label(panel, "HightScore", "", {0.0f, 120.0f}, {640.0f, 48.0f}, 34);
    controller.scoreText = w::label(panel, "Score", "", {0.0f, 60.0f}, {640.0f, 48.0f}, 34);
    controller.levelText = w::label(panel, "Level", "", {0.0f, 0.0f}, {640.0f, 48.0f}, 34);
    controller.moneyText = w::label(panel, "Money", "", {0.0f, -60.0f}, {640.0f, 48.0f}, 34);
    controller.debugText = w::label(panel, "Status", "", {0.0f, -150.0f}, {640.0f, 80.0f}, 24);
    forward(panel, "Close", "Close", {0.0f, -260.0f}, {260.0f, 70.0f}, controller,
            &GameController::StatsPanelOpenClose);
    panel.setActive(false);
    controller.StatsPanel = panel;
}

void skinShop(engine::Object& root, GameController& controller, const onlineScreensData& data) {
    engine::Object& panel =
        w::panel(root, "ShopPanel", {0.0f, 0.0f}, {1400.0f, 560.0f}, panelColour);
    w::label(panel, "Title", "Skins", {0.0f, 220.0f}, {1200.0f, 60.0f}, 44);
    const float step = 1300.0f / static_cast<float>(data.skinNames.size());
    for (size_t i = 0; i < data.skinNames.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        const float x = -650.0f + step * (static_cast<float>(i) + 0.5f);
        engine::Object& cell = w::panel(panel, "Skin" + std::to_string(i), {x, 0.0f},
                                        {step - 16.0f, 340.0f}, cellColour);
        const engine::Ref<GameController> live(controller);
        auto& select = w::button(cell, "Select", data.skinNames[i], {0.0f, 90.0f},
                                 {step - 40.0f, 90.0f}, [live, index] {
                                     if (live) live->SetThisSkin(index);
                                 });
        engine::Object& lock =
            w::panel(cell, "Lock", {0.0f, 0.0f}, {step - 16.0f, 340.0f}, lockColour);
        w::label(lock, "Name", data.skinNames[i], {0.0f, 90.0f}, {step - 40.0f, 60.0f}, 28);
        smallCaptioned(w::button(lock, "Unlock",
                                 std::to_string(rules::skinPrice(index)) + " credits",
                                 {0.0f, -90.0f}, {step - 40.0f, 70.0f}, [live, index] {
                                     if (live) live->UnlockSkin(index);
                                 }));
        controller.unlockedButtons.emplace_back(smallCaptioned(select));
        controller.buttonsLock.emplace_back(lock);
    }
    forward(panel, "Close", "Close", {0.0f, -225.0f}, {260.0f, 70.0f}, controller,
            &GameController::ShopPanelOpenClose);
    panel.setActive(false);
    controller.ShopPanel = panel;
}

GameController& profile(engine::Object& root, const onlineScreensData& data) {
    engine::Object& screen = root.createChild("Profile");
    screen.addComponent<engine::ui::RectTransform>().stretch();
    auto& controller = screen.addComponent<GameController>();
    // Where the sign-in panel stood: the statistics load once a sign-in has hidden it. A banner,
    // not a cover: a statistics read that fails must not lock the player out of the menu.
    engine::Object& loading =
        w::panel(screen, "StatsLoading", {-480.0f, 0.0f}, {640.0f, 80.0f}, panelColour);
    loading.getComponent<engine::ui::Image>()->raycastTarget = false;
    w::label(loading, "Text", "Loading your statistics...", {0.0f, 0.0f}, {640.0f, 80.0f}, 30);
    loading.setActive(false);
    controller.LoadingScreen = loading;
    statsPanel(screen, controller);
    skinShop(screen, controller, data);
    return controller;
}

void menuButtons(engine::Object& root, PlayFabController& strip, GameController& stats) {
    engine::Object& row = root.createChild("Buttons");
    row.addComponent<engine::ui::RectTransform>().stretch();
    const float y = -370.0f;
    forward(row, "Leaderboard", "Ranking", {-865.0f, y}, rowButton, strip,
            &PlayFabController::OpenLeaderboard);
    forward(row, "FriendsLeaderboard", "Friend ranks", {-683.0f, y}, rowButton, strip,
            &PlayFabController::OpenFriendsLeaderboard);
    forward(row, "Friends", "Friends", {-501.0f, y}, rowButton, strip,
            &PlayFabController::OpenCloseFriends);
    forward(row, "Stats", "Stats", {-319.0f, y}, rowButton, stats,
            &GameController::StatsPanelOpenClose);
    forward(row, "Skins", "Skins", {-137.0f, y}, rowButton, stats,
            &GameController::ShopPanelOpenClose);
}

}  // namespace

engine::Object& buildOnlineMenu(engine::Scene& scene, int skinCount) {
    const onlineScreensData data =
        onlineScreensData::load(onlineScreensData::defaultFile(), skinCount);
    buildLeaderboardScreen(scene, data);
    buildFriendsScreen(scene);

    engine::Object& root = w::canvas(scene, "OnlineMenu", menuSortOrder);
    PlayFabController& strip = accountStrip(root);
    GameController& stats = profile(root, data);
    menuButtons(root, strip, stats);
    return root;
}

}  // namespace game
