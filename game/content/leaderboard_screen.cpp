/*
 * Builds the global and the friends leaderboard on one canvas under a single controller. Each goes
 * through board(), which makes the panel, its list and the notice for an empty list, and the
 * controller is then given the panel, the list and a row template. The two row templates share one
 * layout and differ only in name. The colours and the friends switch are copied from the screen
 * data before the panels are made.
 */
#include "game/content/leaderboard_screen.h"

#include <memory>

#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/content/online_screens_data.h"
#include "game/content/scroll_list.h"
#include "game/online/leaderboard_controller.h"
#include "game/online/leaderboard_listing.h"

namespace game {
namespace {

constexpr int screenSortOrder = 30;
const engine::Vec2 panelSize{900.0f, 900.0f};
const engine::Vec2 listSize{840.0f, 640.0f};

// A cell of a row: a label over a horizontal slice of it, from `left` to `right` (fractions).
engine::ui::Text& cell(engine::Object& row, const char* name, float left, float right,
                       engine::ui::TextAlignment alignment) {
    engine::Object& made = row.createChild(name);
    auto& placed = made.addComponent<engine::ui::RectTransform>();
    placed.anchorMin = {left, 0.0f};
    placed.anchorMax = {right, 1.0f};
    // Takes 16 units off the slice so that neighbouring texts do not touch. On a row 840 wide, the
    // rank slice is 0.14 * 840 = 117.6 and its text 101.6.
    placed.sizeDelta = {-16.0f, 0.0f};
    auto& text = made.addComponent<engine::ui::Text>();
    text.alignment = alignment;
    text.fontSize = menuWidgets::look::bodySize;
    text.raycastTarget = false;
    return text;
}

// The three slices meet at 0.14 and 0.72 and together fill the row, so widening one means moving
// its neighbour's edge too.
std::shared_ptr<const engine::Template> listingRow(const char* name) {
    return std::make_shared<const engine::Template>(name, [](engine::Object& root) {
        root.addComponent<engine::ui::RectTransform>().sizeDelta = {0.0f, 60.0f};
        auto& listing = root.addComponent<LeaderboardListing>();
        // No colour is set here, unlike on the friends screen's rows; the row colours are given to
        // the controller instead.
        root.addComponent<engine::ui::Image>();
        listing.playerRankText =
            cell(root, "Rank", 0.0f, 0.14f, engine::ui::TextAlignment::MiddleCenter);
        listing.playerNameText =
            cell(root, "Name", 0.14f, 0.72f, engine::ui::TextAlignment::MiddleLeft);
        listing.playerScoreText =
            cell(root, "Score", 0.72f, 1.0f, engine::ui::TextAlignment::MiddleRight);
    });
}

// Plain pointers into the tree that board() has just built; they own nothing.
struct BoardParts {
    engine::Object* panel;
    engine::Object* rows;
};

// The close handler is a plain function pointer, so it can carry no captured controller; the
// functions passed here are static members.
BoardParts board(engine::Object& root, const char* name, const char* title, const char* closeName,
                 void (*close)()) {
    engine::Object& panel = menuWidgets::modal(root, name, title, panelSize, closeName, close);
    engine::Object& rows = menuWidgets::scrollList(panel, "Rows", {0.0f, 0.0f}, listSize);
    menuWidgets::emptyNotice(rows, "No entries yet");
    return {&panel, &rows};
}

}  // namespace

engine::Object& buildLeaderboardScreen(engine::Scene& scene, const onlineScreensData& data) {
    engine::Object& root = menuWidgets::canvas(scene, "Leaderboards", screenSortOrder);
    auto& controller = root.addComponent<LeaderboardController>();
    controller.classicColor = data.classicColor;
    controller.mineColor = data.mineColor;
    controller.EnableFriendsLeaderboard = data.EnableFriendsLeaderboard;

    const BoardParts global = board(root, "LeaderboardPanel", "Leaderboard", "CloseLeaderboard",
                                    &LeaderboardController::CloseLeaderboard);
    controller.leaderboardPanel = *global.panel;
    controller.listingContainer = *global.rows;
    controller.listingPrefab = listingRow("LeaderboardListing");

    // Built even when EnableFriendsLeaderboard is false, since the switch is only passed on to the
    // controller.
    const BoardParts friends =
        board(root, "FriendsLeaderboardPanel", "Friends leaderboard", "CloseFriendsLeaderboard",
              &LeaderboardController::CloseFriendsLeaderboard);
    controller.friendsLeaderboardPanel = *friends.panel;
    controller.friendsListingContainer = *friends.rows;
    controller.friendsListingPrefab = listingRow("FriendsLeaderboardListing");
    return root;
}

}  // namespace game
