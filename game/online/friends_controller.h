#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/online/game_backend.h"

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace game {

// The kind of id a friend is added by.
enum class FriendIdType : int32_t { PlayFabId = 0, Username = 1, Email = 2, DisplayName = 3 };

// The friends panel of the menu: adds friends on the backend and, one second after the panel is
// opened or closed or a friend is added, reads the friends list and appends one row for every
// friend the previous answer did not hold. Rows are never removed. One live instance survives
// scene changes.
class FriendsController : public engine::Behaviour {
  public:
    // The last friends list received.
    std::vector<FriendInfo> _friends;
    // The list of the previous answer, against which new friends are found.
    std::vector<FriendInfo> myFriends;
    engine::Ref<engine::Object> friendScrollView;
    std::shared_ptr<const engine::Template> listingPrefab;
    engine::Ref<engine::Object> friendPanel;

    // The live instance.
    static inline engine::Ref<FriendsController> fc;

    static void SubmitFrienRequestWithID(const std::string& friendSearch);
    static void SubmitFrienRequestWithUsername(const std::string& friendSearch);
    static void SubmitFrienRequestWithEmail(const std::string& friendSearch);
    static void SubmitFrienRequestWithDisplayName(const std::string& friendSearch);
    // Shows the panel when hidden and hides it when shown, then starts the delayed read.
    static void OpenCloseFriendsPanel();

    // Sends the add-friend request and at once starts the delayed friends read.
    void AddFriend(FriendIdType idType, const std::string& friendId);
    // Starts the delayed friends read: GetFriends one second from now.
    void RunWaitFunction();
    void GetFriends();
    void DisplayFriends(const std::vector<FriendInfo>& friendsCache);
    void DisplayPlayFabError(const BackendError& error);
    void DisplayError(const std::string& error);

    void onEnable() override;

  private:
    static void submit(FriendIdType idType, const std::string& friendSearch);
    engine::Routine readFriendsLater();
};

}  // namespace game
