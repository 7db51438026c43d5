#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// What the two account menu screens share: the sign-in and sign-up sections and the buttons
// that forward to the account controller, the leaderboards and the friends panel. Every
// forward does only that; the live account controller is AccountController::controller.
class AccountScreen : public engine::Behaviour {
  public:
    // The player id typed in the add-friend field.
    std::string friendsID;
    engine::Ref<engine::Object> SignInSection;
    engine::Ref<engine::Object> SignUpSection;

    void GetUserEmail(const std::string& value);
    void GetUserName(const std::string& value);
    void GetUserPassword(const std::string& value);
    // Toggles both sections.
    void ActivateSignInOrOutPanel();
    // Email sign-in while the sign-in section is shown, else registration.
    void SignInOrUp();
    // "HightScore" with 20 entries.
    void OpenLeaderboard();
    void CloseLeaderboard();
    void OpenFriendsLeaderboard();
    void CloseFriendsLeaderboard();
    void UpdateFriendSearchID(const std::string& FriendID);
    // Adds the friend whose player id is friendsID.
    void AddFriend();
    void OpenCloseFriends();
    void OpenCloseRecoverySection();
    void CreateRecoveryAccount();

  protected:
    // Shows the sign-in section and hides the sign-up one, as a screen does when it starts.
    void showSignIn();
    // Runs `refresh` once a second, the first time one second from now.
    void startLabelRefresh();
    virtual void refreshLabels() = 0;

  private:
    engine::Routine labelRefresh();
};

// Shows the object when it is hidden and hides it when it is shown; an empty Ref is left alone.
void toggleShown(const engine::Ref<engine::Object>& object);

}  // namespace game
