/*
 * Passes messages and backend errors on to the account controller, with the log as the fallback
 * when there is no controller.
 */
#include "game/online/status_message.h"

#include "engine/platform/log.h"
#include "game/online/account_controller.h"
#include "game/online/game_backend.h"

namespace game {

void showStatusMessage(const std::string& message) {
    if (AccountController* controller = AccountController::controller.get())
        controller->SendDebugMessage(message);
    else
        engine::log::warning("status message not shown, there is no account controller: {}",
                             message);
}

void showBackendError(const BackendError& error) {
    // Logged here as well, because showStatusMessage() writes to the log only when it finds no
    // controller.
    engine::log::info("{}", error.report());
    showStatusMessage(error.report());
}

}  // namespace game
