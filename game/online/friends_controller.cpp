/*
 * Passes friend requests from the static menu functions to the live controller, which sends them
 * to the backend and starts a delayed read of the friends list. The read's answer is kept in
 * _friends and compared by player id with myFriends, and friends not found there get a new row.
 * Answers arrive through callbacks after the call has returned. Backend errors from both requests
 * are shown through DisplayPlayFabError.
 */
#include "game/online/friends_controller.h"

#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/online/friends_listing_prefab.h"
#include "game/online/live_instance.h"
#include "game/online/online_services.h"
#include "game/online/status_message.h"

namespace game {
namespace {

// The enum can be cast from any integer, so a value such as 4 gets past the switch and throws.
FriendIdKind kindOf(FriendIdType idType) {
    switch (idType) {
        case FriendIdType::PlayFabId:
            return FriendIdKind::playerId;
        case FriendIdType::Username:
            return FriendIdKind::username;
        case FriendIdType::Email:
            return FriendIdKind::email;
        case FriendIdType::DisplayName:
            return FriendIdKind::displayName;
    }
    throw std::invalid_argument("friend id type " + std::to_string(static_cast<int32_t>(idType)) +
                                " is none of player id, user name, email, display name");
}

}  // namespace

void FriendsController::onEnable() {
    becomeLiveOrLeave(*this, fc);
}

// Static, so callers need no instance; without a live controller the request is dropped with a
// warning.
void FriendsController::submit(FriendIdType idType, const std::string& friendSearch) {
    if (!fc) {
        engine::log::warning("friend request for \"{}\" not sent: there is no friends controller",
                             friendSearch);
        return;
    }
    fc->AddFriend(idType, friendSearch);
}

void FriendsController::SubmitFrienRequestWithID(const std::string& friendSearch) {
    submit(FriendIdType::PlayFabId, friendSearch);
}

void FriendsController::SubmitFrienRequestWithUsername(const std::string& friendSearch) {
    submit(FriendIdType::Username, friendSearch);
}

void FriendsController::SubmitFrienRequestWithEmail(const std::string& friendSearch) {
    submit(FriendIdType::Email, friendSearch);
}

void FriendsController::SubmitFrienRequestWithDisplayName(const std::string& friendSearch) {
    submit(FriendIdType::DisplayName, friendSearch);
}

void FriendsController::OpenCloseFriendsPanel() {
    if (!fc) {
        engine::log::warning("friends panel not toggled: there is no friends controller");
        return;
    }
    // The panel is optional, and the friends read starts even without one, on closing as well as
    // on opening.
    if (fc->friendPanel) fc->friendPanel->setActive(!fc->friendPanel->activeSelf());
    fc->RunWaitFunction();
}

void FriendsController::AddFriend(FriendIdType idType, const std::string& friendId) {
    // Converted first, so an unknown id type throws before anything is sent or any read is
    // started.
    const FriendIdKind kind = kindOf(idType);
    if (GameBackend* backend = onlineServices().backend) {
        // The answer may come much later, so the error callback tests this reference before using
        // the controller; the success callback needs no controller.
        const engine::Ref<FriendsController> self = this;
        const bool sent = backend->addFriend(
            kind, friendId,
            [](const Done&) {
                engine::log::info("Friend added successfully!");
                showStatusMessage("Friend added successfully!");
            },
            [self](const BackendError& error) {
                if (self) self->DisplayPlayFabError(error);
            });
        if (!sent) engine::log::debug("friend \"{}\" not added: not signed in", friendId);
    }
    // Does not wait for the add request's answer, and runs even when nothing was sent. If the
    // backend takes longer than the delay to add the friend, the row appears only after a later
    // read.
    RunWaitFunction();
}

// Each call starts a routine of its own, so two calls within a second lead to two reads; the later
// answer adds rows only for ids missing from the earlier one.
void FriendsController::RunWaitFunction() {
    startRoutine(readFriendsLater());
}

engine::Routine FriendsController::readFriendsLater() {
    co_await engine::seconds(1.0);
    GetFriends();
}

void FriendsController::GetFriends() {
    GameBackend* backend = onlineServices().backend;
    // Without a backend the list and its rows stay as they are.
    if (!backend) return;
    const engine::Ref<FriendsController> self = this;
    const bool sent = backend->getFriends(
        [self](const std::vector<FriendInfo>& answer) {
            if (!self) return;
            self->_friends = answer;
            self->DisplayFriends(self->_friends);
        },
        [self](const BackendError& error) {
            if (self) self->DisplayPlayFabError(error);
        });
    if (!sent) engine::log::debug("friends list not read: not signed in");
}

// With A and B in the previous answer and B and C in this one, only C gets a row, and B and C
// become the list for the next comparison. An empty answer adds no rows but still replaces that
// list.
void FriendsController::DisplayFriends(const std::vector<FriendInfo>& friendsCache) {
    // Ids of the previous answer, so a long list is compared in linear time.
    std::unordered_set<std::string_view> known;
    known.reserve(myFriends.size());
    for (const FriendInfo& f : myFriends)
        known.insert(f.playerId);
    std::size_t added = 0;
    for (const FriendInfo& f : friendsCache) {
        if (known.contains(f.playerId)) continue;
        // Checked only once there is a row to add, so a controller without a scroll view or
        // template works as long as no new friend turns up.
        if (!friendScrollView || !listingPrefab)
            throw std::logic_error("friends controller \"" + object().name() +
                                   "\" has no scroll view or row template for its friends");
        // Made in the scroll view's own scene and as its child.
        engine::Object& row = friendScrollView->scene().instantiate(
            *listingPrefab, engine::Vec3{0.0f}, engine::kIdentity, friendScrollView.get());
        auto* listing = row.getComponent<FriendsListingPrefab>();
        if (!listing || !listing->playerNameText)
            throw std::logic_error("friend row template \"" + listingPrefab->name() +
                                   "\" lacks its listing or name label");
        listing->playerNameText->setText(f.displayName);
        ++added;
    }
    // Replaced only after the loop, because the set holds views into the old list's strings, not
    // copies.
    myFriends = friendsCache;
    // One line per answer; player ids only when debugging.
    engine::log::info("friends list: {} friends, {} new", friendsCache.size(), added);
    // Tested first so that the joined string is not built when nobody would see it.
    if (engine::log::enabled(engine::log::Level::Debug)) {
        std::string ids;
        for (const FriendInfo& f : friendsCache)
            ids += (ids.empty() ? "" : ", ") + f.playerId;
        engine::log::debug("friend ids: {}", ids);
    }
}

void FriendsController::DisplayPlayFabError(const BackendError& error) {
    showBackendError(error);
}

void FriendsController::DisplayError(const std::string& error) {
    engine::log::error("{}", error);
    showStatusMessage(error);
}

}  // namespace game
