#pragma once

#include "game/online/account_screen.h"

namespace engine::ui {
class Text;
}

namespace game {

// The account strip of the menu: the player's id, display name and the status message, the
// sign-in, recovery, leaderboard and friend buttons, and a sign-out that ends a Facebook
// sign-in before anything else. Its labels are refreshed once a second.
class PlayFabController : public AccountScreen {
  public:
    engine::Ref<engine::ui::Text> displayNameText;
    engine::Ref<engine::ui::Text> userIdText;
    engine::Ref<engine::ui::Text> debugMsg;

    // Logged in to Facebook: forgets that sign-in and logs out of Facebook; otherwise signs out
    // of the account (which quits the game).
    void SignOut();

    void start() override;

  protected:
    void refreshLabels() override;
};

}  // namespace game
