/*
 * Copies the player's statistics into the main menu's labels each frame. update() asks known()
 * first and switches the card to match; while the statistics are unread it stops there, so the
 * labels keep their last text.
 */
#include "game/online/player_summary.h"

#include <cstdint>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/online/account_controller.h"
#include "game/online/game_controller.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

void show(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    // An unset label is skipped, and an unchanged text is not set again although this runs every
    // frame.
    if (label && label->text() != text) label->setText(text);
}

std::string pair(int32_t first, int32_t second) {
    return std::to_string(first) + " / " + std::to_string(second);
}

}  // namespace

bool playerSummary::known() {
    const AccountController* controller = AccountController::controller.get();
    return controller && controller->signedIn && controller->getStatsFinished;
}

void playerSummary::update() {
    const bool shown = known();
    if (card && card->activeSelf() != shown) card->setActive(shown);
    if (!shown) return;
    show(highestDifficulty, std::to_string(PlayFabSaves::highestDifficulty));
    // Without a stats controller these three labels keep their old text, while the ones filled
    // from PlayFabSaves still update.
    if (const GameController* read = stats.get()) {
        show(bestScore, std::to_string(read->hightScore));
        show(levels, std::to_string(read->level));
        show(credits, std::to_string(read->money));
    }
    show(paragonAttack, pair(PlayFabSaves::maxHealth, PlayFabSaves::damagePerBullet));
    show(paragonDefence, pair(PlayFabSaves::armor, PlayFabSaves::DOTArmor));
}

}  // namespace game
