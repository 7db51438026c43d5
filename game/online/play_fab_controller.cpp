/*
 * Drives the account strip: labels that are set are filled from AccountController's static values,
 * and signing out takes one of two paths depending on the Facebook login.
 */
#include "game/online/play_fab_controller.h"

#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text.h"
#include "game/online/account_controller.h"
#include "game/online/facebook_login.h"
#include "game/online/online_services.h"

namespace game {

void PlayFabController::start() {
    showSignIn();
    startLabelRefresh();
}

void PlayFabController::SignOut() {
    FacebookLogin* facebook = onlineServices().facebook;
    if (facebook && facebook->isLoggedIn()) {
        engine::Prefs& prefs = runtime().prefs();
        prefs.remove("PLAYFAB_FACEBOOK_LOGIN");
        prefs.save();
        facebook->logOut();
        // This text lasts until the next refreshLabels, which writes DebugMessageValue over it.
        if (debugMsg) debugMsg->setText("Logged out of Facebook\n\n");
        // LOG_OUT is not called on this path; once isLoggedIn gives false, the next SignOut
        // reaches it.
        return;
    }
    if (AccountController::controller)
        AccountController::controller->LOG_OUT();
    else
        engine::log::warning("SignOut: there is no account controller");
}

void PlayFabController::refreshLabels() {
    if (debugMsg) debugMsg->setText(AccountController::DebugMessageValue + "\n\n");
    if (userIdText) userIdText->setText("UserID: " + AccountController::userID);
    if (displayNameText) displayNameText->setText(AccountController::displayName);
}

}  // namespace game
