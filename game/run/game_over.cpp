/*
 * Plays out the window's life as a race between a countdown and a revive. Activation clears
 * competing windows, picks the offer from the shared revive flag and coin balance, and starts the
 * countdown; a button press sends a payment whose answer returns through paid or refused.
 * Deactivating the window, after a revive or when the countdown runs out, brings the touch
 * controls back.
 */
#include "game/run/game_over.h"

#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/combat/health.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

void hide(engine::Object* window) {
    if (window) window->setActive(false);
}

void show(const engine::Ref<engine::Object>& piece, bool shown) {
    if (piece) piece->setActive(shown);
}

}  // namespace

void gameOver::awake() {
    gameManager::gameOverWindow = &object();
    object().setActive(false);
}

void gameOver::onEnable() {
    hide(gameManager::controlFreak.get());
    if (gameManager::protocolWindow) hide(&gameManager::protocolWindow->object());
    if (gameManager::lootWindow) hide(&gameManager::lootWindow->object());
    hide(gameManager::upgradePanel.get());
    if (SceneSystem::hasRevivedOnce) {
        show(reviveButton, false);
        show(reviveButtonShadow, false);
        if (subtitle) subtitle->setText(std::string(outOfRevives));
    } else {
        // The shadow stays: the window looks the same whether the coins suffice or not.
        show(reviveButton, PlayFabSaves::cyberCoins >= reviveCost);
        // This text also appears when the coins fall short, because the rewarded video can still
        // earn the revive.
        if (subtitle) subtitle->setText(std::string(reviveOffered));
    }
    startRoutine(countdown());
}

void gameOver::onDisable() {
    if (gameManager::controlFreak) gameManager::controlFreak->setActive(true);
}

// Shows 5, 4, 3, 2, 1 for a second each, so the run is left after five seconds without a 0 being
// shown.
engine::Routine gameOver::countdown() {
    for (int32_t left = countdownSeconds; left > 0; --left) {
        if (counter) counter->setText(std::to_string(left));
        co_await engine::seconds(1.0f);
    }
    object().setActive(false);
    SceneSystem::backToMain();
}

void gameOver::revive() {
    // paying_ stays set until the backend answers, so pressing the button again meanwhile cannot
    // send a second payment.
    if (SceneSystem::hasRevivedOnce || paying_) return;
    if (PlayFabSaves::cyberCoins < reviveCost) {
        refused(std::string(tooFewCoins));
        return;
    }
    paying_ = true;
    // The answer may arrive after the window is gone; the callbacks test this reference instead of
    // relying on a raw this.
    const engine::Ref<gameOver> self(*this);
    PlayFabSaves::ConsumeCyberCoins(reviveCost, {[self](const FunctionResult&) {
                                                     if (self) self->paid();
                                                 },
                                                 [self](const std::string& message) {
                                                     if (self) self->refused(message);
                                                 }});
}

void gameOver::paid() {
    paying_ = false;
    // A video may have revived the player while the payment was on its way.
    if (SceneSystem::hasRevivedOnce) return;
    SceneSystem::hasRevivedOnce = true;
    if (engine::Object* player = gameManager::playerReference.get()) {
        if (auto* hp = player->getComponent<health>()) hp->revivePlayer();
    }
    object().setActive(false);
}

// Serves both the local coin check and a backend error; clearing paying_ lets the player try again
// while the countdown lasts.
void gameOver::refused(const std::string& message) {
    paying_ = false;
    engine::log::info("revive refused: {} ({} premium coins, {} needed)", message,
                      PlayFabSaves::cyberCoins, reviveCost);
    if (subtitle) subtitle->setText(message);
}

}  // namespace game
