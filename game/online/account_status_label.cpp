/*
 * Picks one text for the label each frame: a pending Facebook prompt wins over the status message,
 * which returns once the prompt is gone.
 */
#include "game/online/account_status_label.h"

#include "engine/ui/text.h"
#include "game/online/account_controller.h"
#include "game/online/facebook_login.h"
#include "game/online/online_services.h"

namespace game {

void accountStatusLabel::update() {
    if (!label) return;
    std::string shown = AccountController::DebugMessageValue;
    if (const FacebookLogin* facebook = onlineServices().facebook)
        if (const auto prompt = facebook->prompt())
            shown = "To sign in with Facebook, open " + prompt->verificationUri +
                    " and enter the code " + prompt->userCode;
    // The text is set only when it differs, so an unchanged message costs a comparison.
    if (label->text() != shown) label->setText(std::move(shown));
}

}  // namespace game
