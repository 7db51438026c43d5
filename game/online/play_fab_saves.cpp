/*
 * Caches the player's profile and sends changes to it as named server functions. getData starts
 * the reads, whose answers fill two maps, then copies those maps into the public fields and raises
 * updateLoop. The operations that grant, sell, buy or consume package their arguments and go
 * through runFunction, which reports to the caller's functionOutcome and leaves the cached values
 * alone. All of this state is static, and reset takes it back to its starting point.
 */
#include "game/online/play_fab_saves.h"

#include "engine/platform/log.h"
#include "game/online/account_controller.h"
#include "game/online/game_backend.h"
#include "game/online/item_data_string.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_inventory.h"

namespace game {
namespace {

// Looks up without inserting, so an absent key reads 0 and the map stays as the backend sent it.
// Before the first answers arrive, every field getData publishes is therefore 0.
int32_t valueOrZero(const std::map<std::string, int32_t>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

// A refusal of the backend itself (its checks of prices, levels, balances and allowances), not
// a lost connection nor a lost session (which the account controller reports).
bool refusedByTheBackend(const BackendError& error) {
    // Covers 400 to 499 except 401: a 403 counts as a refusal, while 401 and 500 do not.
    return error.httpStatus >= 400 && error.httpStatus < 500 && error.httpStatus != 401;
}

// Runs a server function; a failure is logged and told to the caller's outcome. A refusal that
// the caller does not handle is shown as the account screens' status message instead, so the
// player hears of it.
void runFunction(const std::string& name, const FunctionParameters& parameters,
                 functionOutcome outcome = {}) {
    // Must be read before the next statement moves outcome.refused away, after which testing it
    // would tell nothing.
    const bool callerTells = static_cast<bool>(outcome.refused);
    // Owns its copies of the name and the callback, because the error callback keeps it and may
    // run after runFunction has returned.
    auto refuse = [name, refused = std::move(outcome.refused)](const std::string& message,
                                                               const std::string& report) {
        engine::log::debug("server function {} failed: {}", name, report);
        if (refused) refused(message);
    };
    GameBackend* backend = onlineServices().backend;
    if (backend == nullptr) return refuse("No connection to the game service", "no backend");
    // The error callback takes a copy of refuse, not a move, so that refuse is still usable below
    // when executeFunction returns false, which is taken to mean that the call was not sent.
    const bool sent = backend->executeFunction(
        name, parameters,
        [answered = std::move(outcome.answered)](const FunctionResult& result) {
            if (answered) answered(result);
        },
        [refuse, callerTells, name](const BackendError& error) {
            refuse(error.message, error.report());
            // A function started without a refused callback, such as AddMoney, goes on from here
            // when the backend answers 400, and the player sees the message as the account status.
            // With a refused callback, or on a lost connection or a 401, it stops after refuse.
            if (callerTells || !refusedByTheBackend(error)) return;
            engine::log::warning("server function {} refused: {}", name, error.report());
            if (AccountController* live = AccountController::controller.get())
                live->SendDebugMessage(error.message);
        });
    if (!sent) refuse("Not signed in", "not signed in");
}

}  // namespace

engine::Event<> PlayFabSaves::updateLoop;
std::map<std::string, int32_t> PlayFabSaves::virtualCurrency;
std::map<std::string, int32_t> PlayFabSaves::playerData;

void PlayFabSaves::getData() {
    if (GameBackend* backend = onlineServices().backend) {
        // This read takes just the balances from the inventory answer; getItemsFromPlayFab below
        // sends an inventory read of its own for the items. A failed read leaves its map alone, so
        // the last known values go on being published.
        backend->getInventory(
            [](const Inventory& answer) { virtualCurrency = answer.virtualCurrency; },
            [](const BackendError& error) {
                engine::log::debug("profile currency read failed: {}", error.report());
            });
        backend->getPlayerStatistics(
            [](const std::vector<Statistic>& answer) {
                // Cleared first, so that a statistic missing from the new answer falls back to 0
                // at the next refresh instead of keeping its old value.
                playerData.clear();
                for (const auto& statistic : answer)
                    playerData[statistic.name] = statistic.value;
                // Set when the answer arrives, while the fields are filled from playerData in
                // getData, so code that needs the player's own values should read them from
                // updateLoop's next raise onwards.
                statisticsRead = true;
            },
            [](const BackendError& error) {
                engine::log::debug("profile statistics read failed: {}", error.report());
            });
        PlayFabInventory::getItemsFromPlayFab();
    }

    // Runs without waiting for the reads sent above, and even when there is no backend. If an
    // answer brings "MO" 500 after this refresh has passed here, money becomes 500 in the next
    // one.
    cyberCoins = valueOrZero(virtualCurrency, "CC");
    money = valueOrZero(virtualCurrency, "MO");
    energy = valueOrZero(virtualCurrency, "EN");
    scrap = valueOrZero(virtualCurrency, "SC");
    highestDifficulty = valueOrZero(playerData, "HighestDifficulty");
    maxHealth = valueOrZero(playerData, "MaxHealth");
    damagePerBullet = valueOrZero(playerData, "DamagePerBullet");
    armor = valueOrZero(playerData, "Armor");
    DOTArmor = valueOrZero(playerData, "DOTArmor");

    // Raised last, so listeners find all the fields already updated from the maps.
    updateLoop.raise();
}

void PlayFabSaves::grantItem(const std::string& name, int32_t _imgIndex, int32_t _level,
                             int32_t isEquipped, int32_t _maxHp, int32_t _dPB, int32_t _arm,
                             int32_t _DOTArmor, int32_t _stDur, int32_t _HazDur, int32_t _Spd,
                             int32_t _atkSpd, int32_t _statRes, functionOutcome outcome) {
    // The stats are packed by position, and readItem picks them out again by index from 0 to 8, so
    // their order here must not change on one side alone. Level and equip state stay outside the
    // packed text as parameters of their own; readItem likewise takes them from separate keys.
    const std::string itemData = itemDataString::encode(
        {_imgIndex, {_maxHp, _dPB, _arm, _DOTArmor, _stDur, _HazDur, _Spd, _atkSpd, _statRes}});
    runFunction("grantItem",
                {{"itemName", name},
                 {"itemLevel", _level},
                 {"itemData", itemData},
                 {"isEquipped", isEquipped}},
                std::move(outcome));
}

void PlayFabSaves::sellItem(const std::string& instanceID, int32_t price, functionOutcome outcome) {
    runFunction("sellItem", {{"itemID", instanceID}, {"itemPrice", price}}, std::move(outcome));
}

void PlayFabSaves::upgradeItem(const std::string& instanceID, int32_t newLevel, int32_t price,
                               functionOutcome outcome) {
    runFunction("upgradeItem",
                {{"itemID", instanceID}, {"itemLevel", newLevel}, {"itemPrice", price}},
                std::move(outcome));
}

// Carries both the item to put on and the one to take off, so a swap is one server call with one
// outcome.
void PlayFabSaves::equipItem(const std::string& equipInstanceID,
                             const std::string& unequipInstanceID, int32_t slot,
                             functionOutcome outcome) {
    runFunction("equipItem",
                {{"itemID", equipInstanceID}, {"unequipID", unequipInstanceID}, {"itemSlot", slot}},
                std::move(outcome));
}

void PlayFabSaves::BuyEnergy(int32_t amountVal, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyEnergy", {{"amount", amountVal}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::BuyMoney(int32_t amountVal, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyMoney", {{"amount", amountVal}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::BuyScrap(int32_t amountVal, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyScrap", {{"amount", amountVal}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::BuyCyberCoins(int32_t amountVal, functionOutcome outcome) {
    runFunction("BuyCyberCoins", {{"amount", amountVal}}, std::move(outcome));
}

void PlayFabSaves::AddMoney(int32_t amountVal) {
    runFunction("AddMoney", {{"amount", amountVal}});
}

void PlayFabSaves::ConsumeCyberCoins(int32_t amountVal, functionOutcome outcome) {
    runFunction("ConsumeCyberCoins", {{"amount", amountVal}}, std::move(outcome));
}

void PlayFabSaves::ConsumeEnergy(int32_t amountVal) {
    runFunction("ConsumeEnergy", {{"amount", amountVal}});
}

void PlayFabSaves::UpdateHighestDifficulty(int32_t val) {
    runFunction("UpdateHighestDifficulty", {{"HighestDifficulty", val}});
}

void PlayFabSaves::BuyMaxHealth(int32_t val, int32_t buyCost, functionOutcome outcome) {
    // The server function is named "BuyHealth", unlike this method, while its value parameter is
    // "MaxHealth", the same key getData reads from the statistics.
    runFunction("BuyHealth", {{"MaxHealth", val}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::BuyDamagePerBullet(int32_t val, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyDamagePerBullet", {{"DamagePerBullet", val}, {"cost", buyCost}},
                std::move(outcome));
}

void PlayFabSaves::BuyArmor(int32_t val, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyArmor", {{"Armor", val}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::BuyDOTArmor(int32_t val, int32_t buyCost, functionOutcome outcome) {
    runFunction("BuyDOTArmor", {{"DOTArmor", val}, {"cost", buyCost}}, std::move(outcome));
}

void PlayFabSaves::SetPlayerVersion(int32_t val) {
    runFunction("SetVersion", {{"VersionValue", val}});
}

// Clearing updateLoop drops its listeners, so whoever needs refreshes afterwards must subscribe
// again. The item list is not touched here; PlayFabInventory::reset empties it.
void PlayFabSaves::reset() {
    for (int32_t* value : {&highestDifficulty, &maxHealth, &damagePerBullet, &armor, &DOTArmor,
                           &cyberCoins, &money, &energy, &scrap})
        *value = 0;
    statisticsRead = false;
    virtualCurrency.clear();
    playerData.clear();
    updateLoop.clear();
}

}  // namespace game
