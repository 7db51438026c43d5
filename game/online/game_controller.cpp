/*
 * Applies changes of score, level and money to the player's account and shows the account's state
 * in labels and in the skin shop. Depending on AccountController's settings a change goes out as a
 * single statistic, as a currency change, or through fields that one server function receives
 * together. refreshLabels() works the other way and copies the account's values back into those
 * fields, so they are a working copy and not the source. A skin purchase is decided by the
 * backend, and the shop is redrawn from PersistantData when the answer arrives.
 */
#include "game/online/game_controller.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/online/account_controller.h"
#include "game/online/game_backend.h"
#include "game/online/online_services.h"
#include "game/online/persistant_data.h"
#include "game/online/status_message.h"
#include "rules/skin_prices.h"

namespace game {
namespace {

constexpr const char* notEnoughMoney = "Not enough money";

// Sums stay within int32: a score or balance pushed past its range stops at the end of it.
int32_t saturatingAdd(int32_t a, int64_t b) {
    // The sum is formed in 64 bits, where it cannot overflow for the amounts used here: 2147483000
    // + 1000 gives 2147484000, which is cut to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Looks the key up without inserting it, so a statistic the account does not have yet reads as 0
// and the shared map stays as it was.
int32_t valueOrZero(const std::map<std::string, int32_t>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

// The result may be null and then a warning naming the operation has been logged, so callers only
// need to return.
AccountController* accounts(const char* operation) {
    if (!AccountController::controller)
        engine::log::warning("{}: there is no account controller", operation);
    return AccountController::controller.get();
}

// A label that is not set in the scene is skipped.
void setText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

void GameController::start() {
    showSignIn();
    startLabelRefresh();
    SetUpStore();
}

void GameController::SignOut() {
    if (AccountController* controller = accounts("SignOut")) controller->LOG_OUT();
}

void GameController::ShopPanelOpenClose() {
    toggleShown(ShopPanel);
    // Laid out again on each toggle, because SetUpStore() does nothing while the player's skins do
    // not exist, as may be the case in start().
    SetUpStore();
}

void GameController::StatsPanelOpenClose() {
    toggleShown(StatsPanel);
}

void GameController::UpdateScore(int32_t value) {
    AccountController* controller = accounts("UpdateScore");
    if (!controller) return;
    currentScore = saturatingAdd(currentScore, value);
    // Only a new record is sent. With a record of 100 and a score of 90, adding 5 sends nothing,
    // while adding 20 sends 110.
    if (hightScore >= currentScore) return;
    if (!controller->secureDataSave) {
        controller->SetStat("HightScore", currentScore);
    } else {
        // The field must change before the call, which sends the fields as they stand. In the
        // other branch the field is left to refreshLabels().
        hightScore = currentScore;
        StartUpdatePlayerStatsSecure();
    }
}

void GameController::UpdateLevel(int32_t value) {
    AccountController* controller = accounts("UpdateLevel");
    if (!controller) return;
    if (!controller->secureDataSave) {
        controller->SetStat("Level", saturatingAdd(level, value));
    } else {
        level = saturatingAdd(level, value);
        StartUpdatePlayerStatsSecure();
    }
}

void GameController::UpdateMoney(int32_t value) {
    AccountController* controller = accounts("UpdateMoney");
    if (!controller) return;
    if (controller->useVirtualCurrency) {
        // |INT32_MIN| does not fit: the largest amount is taken instead.
        const int32_t amount = value >= 0 ? value : saturatingAdd(0, -int64_t{value});
        // The amount is passed without its sign and the flag gives the direction: -50 becomes 50
        // with false. `money` is not touched here; refreshLabels() takes it from the same "GO"
        // balance.
        AccountController::UpdateCurrency("GO", amount, value >= 0);
        return;
    }
    if (!controller->secureDataSave) {
        controller->SetStat("Money", saturatingAdd(money, value));
    } else {
        money = saturatingAdd(money, value);
        StartUpdatePlayerStatsSecure();
    }
}

void GameController::StartUpdatePlayerStatsSecure() {
    AccountController* controller = accounts("StartUpdatePlayerStatsSecure");
    if (!controller || !controller->secureDataSave) return;
    GameBackend* backend = onlineServices().backend;
    if (!backend) return;
    // All three values are sent whichever of them changed, so the other two should be current as
    // well. The handlers capture nothing and can run after this object is gone.
    const bool sent = backend->executeFunction(
        "UpdatePlayerStats",
        {{"playerHS", hightScore}, {"playerLevel", level}, {"playerMoney", money}},
        [](const FunctionResult& result) { AccountController::OnCloudUpdate(result); },
        [](const BackendError& error) { AccountController::OnErrorShared(error); });
    if (!sent) engine::log::debug("UpdatePlayerStats not sent: not signed in");
}

void GameController::SetUpStore() {
    if (!PersistantData::pd) return;
    const std::vector<bool>& skins = PersistantData::pd->allPlayserSkins;
    // Checked before anything is changed, so a wrongly filled scene fails as a whole instead of
    // showing half a shop. Surplus locks or buttons are allowed and stay as they are.
    if (buttonsLock.size() < skins.size() || unlockedButtons.size() < skins.size())
        throw std::logic_error("skin shop \"" + object().name() + "\" has " +
                               std::to_string(buttonsLock.size()) + " locks and " +
                               std::to_string(unlockedButtons.size()) + " buttons for " +
                               std::to_string(skins.size()) + " skins");
    for (size_t i = 0; i < skins.size(); ++i) {
        // An owned skin hides its lock and enables its button; a skin not owned does the reverse.
        // Empty entries are skipped.
        if (buttonsLock[i]) buttonsLock[i]->setActive(!skins[i]);
        if (unlockedButtons[i]) unlockedButtons[i]->setInteractable(skins[i]);
    }
}

void GameController::UnlockSkin(int32_t index) {
    // Without player skins the count is 0, so every index is refused by the check below.
    const size_t skinCount = PersistantData::pd ? PersistantData::pd->allPlayserSkins.size() : 0;
    if (index < 0 || static_cast<size_t>(index) >= skinCount)
        throw std::out_of_range("skin " + std::to_string(index) + " does not exist: there are " +
                                std::to_string(skinCount) + " skins");
    // An early check against the last refreshed balance, which spares a call that is bound to be
    // refused. Having exactly the price is enough.
    if (money < rules::skinPrice(index)) {
        showStatusMessage(notEnoughMoney);
        engine::log::info("{}", notEnoughMoney);
        return;
    }
    GameBackend* backend = onlineServices().backend;
    if (!backend) return;
    // The backend takes the gold and stores the skin together; the shop unlocks on its answer.
    engine::Ref<GameController> self(this);
    const bool sent = backend->executeFunction(
        "UnlockSkin", {{"skin", index}},
        [self](const FunctionResult& result) {
            // The answer comes later, when the shop or the player's skins may be gone, so both are
            // tested again.
            if (!self || !PersistantData::pd) return;
            try {
                PersistantData::pd->SkinsStringToData(result.find("skins").value_or(""));
            } catch (const std::invalid_argument& e) {
                // An unreadable skin list is only logged. The backend has already answered the
                // purchase, so the shop is still redrawn and the new balance still fetched.
                engine::log::warning("the unlocked skins are not shown: {}", e.what());
            }
            self->SetUpStore();
            if (AccountController* live = AccountController::controller.get())
                live->GetUserCurrency();
        },
        [](const BackendError& error) {
            engine::log::warning("skin not unlocked: {}", error.report());
            showStatusMessage(error.message);
        });
    // The call returns false only when nobody is signed in, which is why the message can name that
    // reason.
    if (!sent) showStatusMessage("Sign in to unlock skins.");
}

void GameController::SetThisSkin(int32_t index) {
    if (!PersistantData::pd) {
        engine::log::warning("skin {} not selected: there are no player skins", index);
        return;
    }
    PersistantData::pd->currentSkin = index;
}

void GameController::refreshLabels() {
    const AccountController* controller = AccountController::controller.get();
    // Shown only between connecting to an account and the arrival of its statistics.
    if (LoadingScreen)
        LoadingScreen->setActive(controller && controller->connectedToAnAccount &&
                                 !controller->getStatsFinished);
    hightScore = valueOrZero(AccountController::playerData, "HightScore");
    level = valueOrZero(AccountController::playerData, "Level");
    money = valueOrZero(AccountController::playerData, "Money");
    setText(userIdText, AccountController::userID.empty()
                            ? "Connected anonymously..."
                            : "Connected to user " + AccountController::userID);
    setText(hightScoreText, "Hight Score: " + std::to_string(hightScore));
    setText(scoreText, std::to_string(currentScore) + " points");
    setText(levelText, "Level " + std::to_string(level));
    if (controller && controller->useVirtualCurrency)
        money = valueOrZero(controller->virtualCurrency, "GO");
    setText(moneyText, std::to_string(money) + " credits");
    setText(debugText, AccountController::DebugMessageValue + "\n\n");
}

}  // namespace game
