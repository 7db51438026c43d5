/*
 * Handles the input of the account menu screens. Typed email, name and password go straight into
 * the fields of the live AccountController, which the sign-in, registration and recovery buttons
 * then act on, so the text must arrive before the button press. Leaderboard and friend buttons
 * call static functions of their own controllers and need no account controller. Without one, the
 * account buttons log a warning and do nothing.
 */
#include "game/online/account_screen.h"

#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "game/online/account_controller.h"
#include "game/online/friends_controller.h"
#include "game/online/leaderboard_controller.h"

namespace game {
namespace {

// Both leaderboards ask for this name, so changing its spelling would ask for a different
// statistic.
constexpr const char* rankedStatistic = "HightScore";
constexpr int32_t rankedEntries = 20;

// The live account controller, or nullptr (with a warning naming the button) when there is none.
AccountController* accounts(const char* operation) {
    if (!AccountController::controller)
        engine::log::warning("{}: there is no account controller", operation);
    return AccountController::controller.get();
}

}  // namespace

void toggleShown(const engine::Ref<engine::Object>& object) {
    if (object) object->setActive(!object->activeSelf());
}

void AccountScreen::GetUserEmail(const std::string& value) {
    if (AccountController* controller = accounts("GetUserEmail")) controller->userEmail = value;
}

void AccountScreen::GetUserName(const std::string& value) {
    if (AccountController* controller = accounts("GetUserName")) controller->username = value;
}

void AccountScreen::GetUserPassword(const std::string& value) {
    if (AccountController* controller = accounts("GetUserPassword"))
        controller->userPassword = value;
}

void AccountScreen::ActivateSignInOrOutPanel() {
    // Each section flips on its own, so they alternate only if exactly one was shown before;
    // showSignIn sets up that state.
    toggleShown(SignInSection);
    toggleShown(SignUpSection);
}

void AccountScreen::SignInOrUp() {
    AccountController* controller = accounts("SignInOrUp");
    if (!controller) return;
    // The visible section decides the action: with SignInSection hidden or not set, the button
    // registers a new account.
    if (SignInSection && SignInSection->activeSelf())
        controller->LOGIN_ACTION();
    else
        controller->ON_CLIC_CREATE_ACCOUNT();
}

void AccountScreen::OpenLeaderboard() {
    LeaderboardController::OpenLeaderboard(rankedStatistic, rankedEntries);
}

void AccountScreen::CloseLeaderboard() {
    LeaderboardController::CloseLeaderboard();
}

void AccountScreen::OpenFriendsLeaderboard() {
    LeaderboardController::OpenFriendsLeaderboard(rankedStatistic, rankedEntries);
}

void AccountScreen::CloseFriendsLeaderboard() {
    LeaderboardController::CloseFriendsLeaderboard();
}

void AccountScreen::UpdateFriendSearchID(const std::string& FriendID) {
    friendsID = FriendID;
}

void AccountScreen::AddFriend() {
    FriendsController::SubmitFrienRequestWithID(friendsID);
}

void AccountScreen::OpenCloseFriends() {
    FriendsController::OpenCloseFriendsPanel();
}

void AccountScreen::OpenCloseRecoverySection() {
    if (AccountController* controller = accounts("OpenCloseRecoverySection"))
        controller->OPEN_RECOVERY_PANEL();
}

void AccountScreen::CreateRecoveryAccount() {
    if (AccountController* controller = accounts("CreateRecoveryAccount"))
        controller->ON_CLIC_ADD_RECOVERY();
}

void AccountScreen::showSignIn() {
    if (SignInSection) SignInSection->setActive(true);
    if (SignUpSection) SignUpSection->setActive(false);
}

void AccountScreen::startLabelRefresh() {
    startRoutine(labelRefresh());
}

engine::Routine AccountScreen::labelRefresh() {
    for (;;) {
        // The wait comes before the first refresh, so labels keep their initial text for one
        // second.
        co_await engine::seconds(1.0);
        refreshLabels();
    }
}

}  // namespace game
