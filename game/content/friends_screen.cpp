/*
 * Builds the friends screen as one object tree and wires it to its controller. The canvas root
 * carries the controller, a modal panel under it holds the scroll list, and the controller is then
 * given the list, the panel and a row template. No row is created here: the template only
 * describes how one looks.
 */
#include "game/content/friends_screen.h"

#include <memory>

#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/content/scroll_list.h"
#include "game/online/friends_controller.h"
#include "game/online/friends_listing_prefab.h"

namespace game {
namespace {

// One above the leaderboard screen's 30, so this screen lies over that one when both are shown.
constexpr int screenSortOrder = 31;
const engine::Vec4 rowColour = menuWidgets::look::card;

std::shared_ptr<const engine::Template> friendRow() {
    return std::make_shared<const engine::Template>("FriendListing", [](engine::Object& root) {
        root.addComponent<engine::ui::RectTransform>().sizeDelta = {0.0f, 60.0f};
        root.addComponent<engine::ui::Image>().color = rowColour;
        engine::Object& name = root.createChild("Name");
        name.addComponent<engine::ui::RectTransform>().stretch({16.0f, 0.0f, 16.0f, 0.0f});
        auto& text = name.addComponent<engine::ui::Text>();
        text.alignment = engine::ui::TextAlignment::MiddleLeft;
        text.fontSize = menuWidgets::look::bodySize;
        // Keeps the text out of pointer hit tests, so that it does not cover the row behind it.
        text.raycastTarget = false;
        // The row's component gets its own text directly, so a name can be filled in without
        // searching the children.
        root.addComponent<FriendsListingPrefab>().playerNameText = text;
    });
}

}  // namespace

engine::Object& buildFriendsScreen(engine::Scene& scene) {
    engine::Object& root = menuWidgets::canvas(scene, "Friends", screenSortOrder);
    auto& controller = root.addComponent<FriendsController>();
    engine::Object& panel =
        menuWidgets::modal(root, "FriendPanel", "Friends", {700.0f, 900.0f}, "CloseFriends",
                           &FriendsController::OpenCloseFriendsPanel);
    // The list is 60 units narrower and 260 shorter than the panel, which leaves room for the
    // title and the close button.
    controller.friendScrollView =
        menuWidgets::scrollList(panel, "FriendList", {0.0f, 0.0f}, {640.0f, 640.0f});
    // Reads the list back through the controller, so it must come after the assignment above.
    menuWidgets::emptyNotice(*controller.friendScrollView, "No friends yet");
    controller.friendPanel = panel;
    controller.listingPrefab = friendRow();
    return root;
}

}  // namespace game
