/*
 * Assembles the main menu's online part and wires its controls to two controllers.
 * PlayFabController sits on the account strip, GameController on the profile object; the builders
 * create the labels, panels and buttons and store them in the controllers' fields, through which
 * the controllers later fill or show them. Input runs the other way: handlers hold a Ref to a
 * controller and call one of its methods. The controllers must exist before the bar of buttons is
 * built, since its handlers are bound to them.
 */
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
#include "game/online/player_summary.h"
#include "rules/skin_prices.h"

namespace game {
namespace {

namespace w = menuWidgets;
namespace look = w::look;
using engine::Vec2;
using engine::Vec4;

// Has to stay below the paragon canvas, which uses 6 so that these buttons do not show through it
// when it is open.
constexpr int menuSortOrder = 5;
const Vec4 lockColour{0.02f, 0.02f, 0.04f, 0.9f};

// Returns the button it was given, so that it can wrap a creating call or an argument. The caption
// is dereferenced unchecked: the button must have a Text among its children.
engine::ui::Button& smallCaptioned(engine::ui::Button& button) {
    button.object().getComponentInChildren<engine::ui::Text>(true)->fontSize = look::smallSize;
    return button;
}

// A button that calls `action` on the screen while the screen exists.
template <typename Screen, typename Declaring>
engine::ui::Button& forward(engine::Object& parent, const std::string& name,
                            const std::string& caption, Vec2 position, Vec2 size, Screen& screen,
                            void (Declaring::*action)()) {
    // The Ref is tested when the button is pressed, not when it is built, so a press after the
    // screen is gone does nothing. Screen and Declaring are deduced separately because a pointer
    // to an inherited method has the base class in its type; with one shared parameter such a call
    // would not compile.
    return smallCaptioned(w::button(parent, name, caption, position, size,
                                    [live = engine::Ref<Screen>(screen), action] {
                                        if (live) (live.get()->*action)();
                                    }));
}

// The same call as a plain handler, for a modal panel's close button and back key.
template <typename Screen, typename Declaring>
std::function<void()> calling(Screen& screen, void (Declaring::*action)()) {
    // Captures by value: the panel keeps this handler long after the builder has returned, so a
    // captured reference to the parameters would dangle.
    return [live = engine::Ref<Screen>(screen), action] {
        if (live) (live.get()->*action)();
    };
}

// Lays out the strip and fills the controller's text fields. Positions are centres: the two labels
// at x -700 with width 480 and the search field at -760 with width 360 all start at -940, which
// lines up their left edges. Changing a width means moving the centre by half the difference.
PlayFabController& accountStrip(engine::Object& root) {
    engine::Object& strip = root.createChild("AccountStrip");
    strip.addComponent<engine::ui::RectTransform>().stretch();
    auto& controller = strip.addComponent<PlayFabController>();
    // The status message has one place, the menu's status line; the strip shows no copy.
    auto& name =
        w::label(strip, "DisplayName", "", {-700.0f, 492.0f}, {480.0f, 44.0f}, look::bodySize);
    name.alignment = engine::ui::TextAlignment::MiddleLeft;
    controller.displayNameText = name;
    auto& id = w::label(strip, "UserId", "", {-700.0f, 448.0f}, {480.0f, 36.0f}, look::smallSize);
    id.alignment = engine::ui::TextAlignment::MiddleLeft;
    id.color = look::faintText;
    controller.userIdText = id;
    const engine::Ref<PlayFabController> live(controller);
    // The typed text goes to the controller as it changes hands here, because the Add friend
    // button below passes no argument; the controller has to hold the id by the time that button
    // is pressed.
    auto& search = w::field(strip, "FriendSearch", "Friend's player id",
                            engine::ui::InputContentType::Standard, {-760.0f, 384.0f},
                            {360.0f, 56.0f}, [live](const std::string& typed) {
                                if (live) live->UpdateFriendSearchID(typed);
                            });
    search.textComponent->fontSize = look::smallSize;
    search.placeholder->fontSize = look::smallSize;
    forward(strip, "AddFriend", "Add friend", {-470.0f, 384.0f}, {200.0f, 56.0f}, controller,
            &PlayFabController::AddFriend);
    // The menu's sign-out: ends a Facebook sign-in first, otherwise signs out and quits.
    forward(strip, "SignOut", "Sign out", w::barSlot(7), w::barButton, controller,
            &PlayFabController::SignOut);
    return controller;
}

// Close and the back key call the same method as the bar's Stats button, so that one method serves
// both opening and closing. Hiding the panel directly would bypass the controller.
void statsPanel(engine::Object& panels, GameController& controller) {
    engine::Object& panel = w::modal(panels, "StatsPanel", "Statistics", {760.0f, 680.0f}, "Close",
                                     calling(controller, &GameController::StatsPanelOpenClose));
    // Captures `panel` by reference, which is sound while the lambda is used inside this function;
    // do not store it.
    auto line = [&panel](const char* name, float y, int size) -> engine::ui::Text& {
        return w::label(panel, name, "", {0.0f, y}, {680.0f, 48.0f}, size);
    };
    controller.userIdText = line("UserId", 200.0f, look::smallSize);
    controller.hightScoreText = line("HightScore", 130.0f, look::bodySize);
    controller.scoreText = line("Score", 70.0f, look::bodySize);
    controller.levelText = line("Level", 10.0f, look::bodySize);
    controller.moneyText = line("Money", -50.0f, look::bodySize);
    controller.debugText =
        w::label(panel, "Status", "", {0.0f, -160.0f}, {680.0f, 110.0f}, look::smallSize);
    controller.StatsPanel = panel;
}

// Builds one cell per skin name. The position in `skinNames` is the skin's index for the price,
// for selecting and for unlocking, so reordering the names in the data file changes which skin a
// cell stands for.
void skinShop(engine::Object& panels, GameController& controller, const onlineScreensData& data) {
    const Vec2 size{1640.0f, 640.0f};
    engine::Object& panel = w::modal(panels, "ShopPanel", "Skins", size, "Close",
                                     calling(controller, &GameController::ShopPanelOpenClose));
    const float inner = size.x - 2.0f * look::gap;
    const float step = inner / static_cast<float>(data.skinNames.size());
    for (size_t i = 0; i < data.skinNames.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // Centre of cell i, measured from the middle of the panel. With four skins the step is a
        // quarter of `inner`, so the centres fall at -0.375, -0.125, 0.125 and 0.375 of it. Cells
        // are 16 narrower than the step, which leaves that much space between neighbours.
        const float x = -inner * 0.5f + step * (static_cast<float>(i) + 0.5f);
        const Vec2 cellSize{step - 16.0f, 360.0f};
        engine::Object& cell =
            w::panel(panel, "Skin" + std::to_string(i), {x, 10.0f}, cellSize, look::card);
        const engine::Ref<GameController> live(controller);
        auto& select = w::button(cell, "Select", data.skinNames[i], {0.0f, 100.0f},
                                 {cellSize.x - 24.0f, 90.0f}, [live, index] {
                                     if (live) live->SetThisSkin(index);
                                 });
        // Made after the select button and as large as the cell, so it is drawn over that button.
        // Its colour is nearly opaque, which is why the skin's name is written again on the lock
        // itself.
        engine::Object& lock = w::panel(cell, "Lock", {0.0f, 0.0f}, cellSize, lockColour);
        w::label(lock, "Name", data.skinNames[i], {0.0f, 100.0f}, {cellSize.x - 24.0f, 60.0f},
                 look::smallSize);
        // The price is read once, while the shop is built; the caption does not follow later
        // changes by itself.
        smallCaptioned(w::button(lock, "Unlock",
                                 std::to_string(rules::skinPrice(index)) + " credits",
                                 {0.0f, -100.0f}, {cellSize.x - 24.0f, 84.0f}, [live, index] {
                                     if (live) live->UnlockSkin(index);
                                 }));
        // Both lists grow together in index order, so entry i of either belongs to skin i.
        // Skipping a skin in one of them would shift the later entries.
        controller.unlockedButtons.emplace_back(smallCaptioned(select));
        controller.buttonsLock.emplace_back(lock);
    }
    controller.ShopPanel = panel;
}

// One line of the player's record: the caption on the left, the value (returned) on the right.
engine::ui::Text& recordLine(engine::Object& card, const std::string& name,
                             const std::string& caption, float y) {
    // Around the line's centre the caption spans -270 to 110 and the value 120 to 270, inside the
    // line's -276 to 276. A wider value needs a narrower caption.
    const Vec2 size{552.0f, 56.0f};
    engine::Object& line = w::panel(card, name, {0.0f, y}, size, look::card);
    w::label(line, "Caption", caption, {-80.0f, 0.0f}, {380.0f, size.y}, look::bodySize).alignment =
        engine::ui::TextAlignment::MiddleLeft;
    auto& value = w::label(line, "Value", "0", {195.0f, 0.0f}, {150.0f, size.y}, look::bodySize);
    value.alignment = engine::ui::TextAlignment::MiddleRight;
    return value;
}

// The player's record, in the left column once signed in (where the sign-in panel stood).
void summaryCard(engine::Object& screen, GameController& controller) {
    engine::Object& card =
        w::panel(screen, "Summary", {-640.0f, -40.0f}, {600.0f, 600.0f}, look::panel);
    card.getComponent<engine::ui::Image>()->raycastTarget = false;
    // Starts hidden, since there is no record to show before a sign-in.
    card.setActive(false);
    w::label(card, "Title", "Your record", {0.0f, 250.0f}, {552.0f, 64.0f}, look::headingSize);
    // The component sits on the screen object, not on the card it controls, so that hiding the
    // card does not deactivate the component along with it.
    auto& summary = screen.addComponent<playerSummary>();
    summary.card = card;
    summary.stats = controller;
    // Lines are 56 high and 65 apart, which leaves 9 between them; the paragon caption takes the
    // larger gap between the credits line and the last two.
    summary.highestDifficulty = recordLine(card, "HighestDifficulty", "Highest difficulty", 180.0f);
    summary.bestScore = recordLine(card, "BestScore", "Best score", 115.0f);
    summary.levels = recordLine(card, "Levels", "Levels cleared", 50.0f);
    summary.credits = recordLine(card, "Credits", "Gold", -15.0f);
    w::label(card, "Paragon", "Paragon levels", {0.0f, -85.0f}, {552.0f, 44.0f}, look::smallSize)
        .color = look::faintText;
    summary.paragonAttack = recordLine(card, "ParagonAttack", "Health / damage", -145.0f);
    summary.paragonDefence = recordLine(card, "ParagonDefence", "Armor / burn", -210.0f);
}

// Creates the controller first, then lets the three builders fill its fields. The banner and the
// record card share the left column, and both start hidden. The stats and shop panels go on
// `panels`, the canvas of modal panels, not under this screen.
GameController& profile(engine::Object& root, engine::Object& panels,
                        const onlineScreensData& data) {
    engine::Object& screen = root.createChild("Profile");
    screen.addComponent<engine::ui::RectTransform>().stretch();
    auto& controller = screen.addComponent<GameController>();
    // Where the sign-in panel stood: the statistics load once a sign-in has hidden it. A banner,
    // not a cover: a statistics read that fails must not lock the player out of the menu.
    engine::Object& loading =
        w::panel(screen, "StatsLoading", {-640.0f, -45.0f}, {600.0f, 80.0f}, look::panel);
    loading.getComponent<engine::ui::Image>()->raycastTarget = false;
    w::label(loading, "Text", "Loading your statistics...", {0.0f, 0.0f}, {560.0f, 80.0f},
             look::smallSize);
    loading.setActive(false);
    controller.LoadingScreen = loading;
    summaryCard(screen, controller);
    statsPanel(panels, controller);
    skinShop(panels, controller, data);
    return controller;
}

// Slots 0 to 4 are taken here, 7 by Sign out on the strip and 5 by the Paragon button on its own
// canvas. A new button needs a slot that none of them uses, or the two will overlap.
void menuButtons(engine::Object& root, PlayFabController& strip, GameController& stats) {
    engine::Object& row = root.createChild("Buttons");
    row.addComponent<engine::ui::RectTransform>().stretch();
    forward(row, "Leaderboard", "Ranking", w::barSlot(0), w::barButton, strip,
            &PlayFabController::OpenLeaderboard);
    forward(row, "FriendsLeaderboard", "Friend ranks", w::barSlot(1), w::barButton, strip,
            &PlayFabController::OpenFriendsLeaderboard);
    forward(row, "Friends", "Friends", w::barSlot(2), w::barButton, strip,
            &PlayFabController::OpenCloseFriends);
    forward(row, "Stats", "Stats", w::barSlot(3), w::barButton, stats,
            &GameController::StatsPanelOpenClose);
    forward(row, "Skins", "Skins", w::barSlot(4), w::barButton, stats,
            &GameController::ShopPanelOpenClose);
}

}  // namespace

engine::Object& buildOnlineMenu(engine::Scene& scene, engine::Object& panels, int skinCount) {
    // Loaded before anything is built, so a malformed file throws while the scene is still
    // untouched.
    const onlineScreensData data =
        onlineScreensData::load(onlineScreensData::defaultFile(), skinCount);
    buildLeaderboardScreen(scene, data);
    buildFriendsScreen(scene);

    engine::Object& root = w::canvas(scene, "OnlineMenu", menuSortOrder);
    // The order matters: menuButtons needs references to both controllers, which these two calls
    // create.
    PlayFabController& strip = accountStrip(root);
    GameController& stats = profile(root, panels, data);
    menuButtons(root, strip, stats);
    return root;
}

}  // namespace game
