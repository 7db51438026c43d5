#include "game/online/account_status_label.h"

#include "engine/ui/text.h"
#include "game/online/account_controller.h"

namespace game {

void accountStatusLabel::update() {
    if (label && label->text() != AccountController::DebugMessageValue)
        label->setText(AccountController::DebugMessageValue);
}

}  // namespace game
