/*
 * Opens, fills and closes the global and the friends leaderboard, which share one code path and
 * differ in the Board they are drawn with. Calls go through the live controller in lc: read asks
 * the backend for entries, and the answer later reaches show, which activates the panel and adds
 * one row per entry. close hides the panel and destroys the rows again.
 */
#include "game/online/leaderboard_controller.h"

#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/online/account_controller.h"
#include "game/online/game_backend.h"
#include "game/online/leaderboard_listing.h"
#include "game/online/live_instance.h"
#include "game/online/online_services.h"
#include "game/online/status_message.h"

namespace game {
namespace {

constexpr const char* friendsDisabled =
    "Please enable the friends leaderboard on the editor window.";

// Returns the controller in lc, or null after logging a warning that names the operation, so
// callers only have to return.
LeaderboardController* live(const char* operation) {
    if (!LeaderboardController::lc)
        engine::log::warning("{}: there is no leaderboard controller", operation);
    return LeaderboardController::lc.get();
}

}  // namespace

// What one of the two leaderboards is drawn with.
struct LeaderboardController::Board {
    const char* name;
    engine::Ref<engine::Object> panel;
    std::shared_ptr<const engine::Template> listing;
    engine::Ref<engine::Object> container;
};

// Boards are put together afresh on each call, so they pick up the controller's current panel,
// template and container.
LeaderboardController::Board LeaderboardController::global() {
    return {"leaderboard", leaderboardPanel, listingPrefab, listingContainer};
}

LeaderboardController::Board LeaderboardController::friends() {
    return {"friends leaderboard", friendsLeaderboardPanel, friendsListingPrefab,
            friendsListingContainer};
}

void LeaderboardController::onEnable() {
    becomeLiveOrLeave(*this, lc);
}

void LeaderboardController::OpenLeaderboard(const std::string& statName, int32_t macCount) {
    GetLeaderboard(statName, macCount);
}

void LeaderboardController::OpenFriendsLeaderboard(const std::string& statName, int32_t macCount) {
    LeaderboardController* controller = live("OpenFriendsLeaderboard");
    if (!controller) return;
    // With the friends leaderboard switched off, an error is logged and no request goes out.
    if (!controller->EnableFriendsLeaderboard) {
        engine::log::error("{}", friendsDisabled);
        return;
    }
    GetFriendsLeaderboard(statName, macCount);
}

void LeaderboardController::CloseLeaderboard() {
    if (LeaderboardController* controller = live("CloseLeaderboard")) close(controller->global());
}

void LeaderboardController::CloseFriendsLeaderboard() {
    LeaderboardController* controller = live("CloseFriendsLeaderboard");
    if (!controller) return;
    if (!controller->EnableFriendsLeaderboard) {
        engine::log::error("{}", friendsDisabled);
        return;
    }
    close(controller->friends());
}

void LeaderboardController::GetLeaderboard(const std::string& table, int32_t nb) {
    read(table, nb, false);
}

void LeaderboardController::GetFriendsLeaderboard(const std::string& table, int32_t nb) {
    read(table, nb, true);
}

// Asks for up to nb entries starting at position 0. The call returns before anything is shown;
// without a controller, a backend or a sign-in it merely logs and leaves the panels as they are.
void LeaderboardController::read(const std::string& table, int32_t nb, bool ofFriends) {
    if (!live(ofFriends ? "GetFriendsLeaderboard" : "GetLeaderboard")) return;
    GameBackend* backend = onlineServices().backend;
    if (!backend) {
        engine::log::debug("leaderboard {} not read: no backend", table);
        return;
    }
    // The answer fills the panels of the controller live when it arrives.
    const bool sent = backend->getLeaderboard(
        table, 0, nb, ofFriends ? LeaderboardScope::friends : LeaderboardScope::global,
        [ofFriends](const std::vector<LeaderboardEntry>& entries) {
            // lc is looked up again instead of capturing the controller, which may have been
            // destroyed or replaced while the request was under way. With no live controller the
            // entries are dropped.
            if (LeaderboardController* controller = lc.get())
                controller->show(ofFriends ? controller->friends() : controller->global(), entries);
        },
        [](const BackendError& error) { showBackendError(error); });
    if (!sent) engine::log::debug("leaderboard {} not read: not signed in", table);
}

// Adds rows below those already in the container; it removes none, that is left to close. A board
// with a missing part throws before the panel is activated.
void LeaderboardController::show(const Board& board, const std::vector<LeaderboardEntry>& entries) {
    if (!board.panel || !board.listing || !board.container)
        throw std::logic_error("leaderboard controller \"" + object().name() +
                               "\" has no panel, row template or container for its " + board.name);
    board.panel->setActive(true);
    engine::Object& container = *board.container;
    for (const LeaderboardEntry& entry : entries) {
        engine::Object& row = container.scene().instantiate(*board.listing, engine::Vec3{0.0f},
                                                            engine::kIdentity, &container);
        auto* listing = row.getComponent<LeaderboardListing>();
        auto* background = row.getComponent<engine::ui::Image>();
        // Checked on each new row before anything is written to it. The rank label is not in this
        // check because it is optional.
        if (!listing || !listing->playerNameText || !listing->playerScoreText || !background)
            throw std::logic_error("row template \"" + board.listing->name() +
                                   "\" lacks its listing, name or score label or background");
        listing->playerNameText->setText(entry.displayName);
        // Without the test for an empty userID, an entry with an empty player id would be coloured
        // as the player's own while no user id is known.
        const bool mine =
            !AccountController::userID.empty() && entry.playerId == AccountController::userID;
        background->color = mine ? mineColor : classicColor;
        listing->playerScoreText->setText(std::to_string(entry.value));
        // Positions count from zero, so the entry at position 0 is shown with rank 1.
        if (listing->playerRankText)
            listing->playerRankText->setText(std::to_string(entry.position + 1));
    }
}

// Unlike show, this puts up with missing parts: without a panel the rows are still destroyed, and
// without a container only the panel is hidden.
void LeaderboardController::close(const Board& board) {
    if (board.panel) board.panel->setActive(false);
    if (!board.container) return;
    // A copy: outside a frame each destroy takes the row out of the list at once.
    const std::vector<engine::Transform*> rows = board.container->transform().children();
    // Goes from the last row to the first. The rows come from the copied list, so taking one out
    // of the container does not disturb the iteration.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        board.container->scene().destroy((*row)->object());
}

}  // namespace game
