#include "game/online/play_fab_saves.h"

#include "engine/platform/log.h"
#include "game/online/game_backend.h"
#include "game/online/item_data_string.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_inventory.h"

namespace game {
namespace {

int32_t valueOrZero(const std::map<std::string, int32_t>& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

// Server functions are fire-and-forget: their answers and errors are only logged.
void runFunction(const std::string& name, const FunctionParameters& parameters) {
    GameBackend* backend = onlineServices().backend;
    if (backend == nullptr) {
        engine::log::debug("server function {} not sent: no backend", name);
        return;
    }
    const bool sent =
        backend->executeFunction(name, parameters, {}, [name](const BackendError& error) {
            engine::log::debug("server function {} failed: {}", name, error.report());
        });
    if (!sent) engine::log::debug("server function {} not sent: not signed in", name);
}

// An item function whose caller hears the outcome.
void runItemFunction(const std::string& name, const FunctionParameters& parameters,
                     itemCallOutcome outcome) {
    auto refuse = [name, refused = outcome.refused](const std::string& message) {
        engine::log::debug("server function {} refused: {}", name, message);
        if (refused) refused(message);
    };
    GameBackend* backend = onlineServices().backend;
    if (backend == nullptr) return refuse("No connection to the game service");
    const bool sent = backend->executeFunction(
        name, parameters,
        [answered = std::move(outcome.answered)](const FunctionResult& result) {
            if (answered) answered(result);
        },
        [refuse](const BackendError& error) { refuse(error.message); });
    if (!sent) refuse("Not signed in");
}

}  // namespace

engine::Event<> PlayFabSaves::updateLoop;
std::map<std::string, int32_t> PlayFabSaves::virtualCurrency;
std::map<std::string, int32_t> PlayFabSaves::playerData;

void PlayFabSaves::getData() {
    if (GameBackend* backend = onlineServices().backend) {
        backend->getInventory(
            [](const Inventory& answer) { virtualCurrency = answer.virtualCurrency; },
            [](const BackendError& error) {
                engine::log::debug("profile currency read failed: {}", error.report());
            });
        backend->getPlayerStatistics(
            [](const std::vector<Statistic>& answer) {
                playerData.clear();
                for (const auto& statistic : answer)
                    playerData[statistic.name] = statistic.value;
                statisticsRead = true;
            },
            [](const BackendError& error) {
                engine::log::debug("profile statistics read failed: {}", error.report());
            });
        PlayFabInventory::getItemsFromPlayFab();
    }

    cyberCoins = valueOrZero(virtualCurrency, "CC");
    money = valueOrZero(virtualCurrency, "MO");
    energy = valueOrZero(virtualCurrency, "EN");
    scrap = valueOrZero(virtualCurrency, "SC");
    highestDifficulty = valueOrZero(playerData, "HighestDifficulty");
    maxHealth = valueOrZero(playerData, "MaxHealth");
    damagePerBullet = valueOrZero(playerData, "DamagePerBullet");
    armor = valueOrZero(playerData, "Armor");
    DOTArmor = valueOrZero(playerData, "DOTArmor");

    updateLoop.raise();
}

void PlayFabSaves::grantItem(const std::string& name, int32_t _imgIndex, int32_t _level,
                             int32_t isEquipped, int32_t _maxHp, int32_t _dPB, int32_t _arm,
                             int32_t _DOTArmor, int32_t _stDur, int32_t _HazDur, int32_t _Spd,
                             int32_t _atkSpd, int32_t _statRes, itemCallOutcome outcome) {
    const std::string itemData = itemDataString::encode(
        {_imgIndex, {_maxHp, _dPB, _arm, _DOTArmor, _stDur, _HazDur, _Spd, _atkSpd, _statRes}});
    runItemFunction("grantItem",
                    {{"itemName", name},
                     {"itemLevel", _level},
                     {"itemData", itemData},
                     {"isEquipped", isEquipped}},
                    std::move(outcome));
}

void PlayFabSaves::sellItem(const std::string& instanceID, int32_t price, itemCallOutcome outcome) {
    runItemFunction("sellItem", {{"itemID", instanceID}, {"itemPrice", price}}, std::move(outcome));
}

void PlayFabSaves::upgradeItem(const std::string& instanceID, int32_t newLevel, int32_t price,
                               itemCallOutcome outcome) {
    runItemFunction("upgradeItem",
                    {{"itemID", instanceID}, {"itemLevel", newLevel}, {"itemPrice", price}},
                    std::move(outcome));
}

void PlayFabSaves::equipItem(const std::string& equipInstanceID,
                             const std::string& unequipInstanceID, int32_t slot,
                             itemCallOutcome outcome) {
    runItemFunction(
        "equipItem",
        {{"itemID", equipInstanceID}, {"unequipID", unequipInstanceID}, {"itemSlot", slot}},
        std::move(outcome));
}

void PlayFabSaves::BuyEnergy(int32_t amountVal, int32_t buyCost) {
    runFunction("BuyEnergy", {{"amount", amountVal}, {"cost", buyCost}});
}

void PlayFabSaves::BuyMoney(int32_t amountVal, int32_t buyCost) {
    runFunction("BuyMoney", {{"amount", amountVal}, {"cost", buyCost}});
}

void PlayFabSaves::BuyScrap(int32_t amountVal, int32_t buyCost) {
    runFunction("BuyScrap", {{"amount", amountVal}, {"cost", buyCost}});
}

void PlayFabSaves::BuyCyberCoins(int32_t amountVal) {
    runFunction("BuyCyberCoins", {{"amount", amountVal}});
}

void PlayFabSaves::AddMoney(int32_t amountVal) {
    runFunction("AddMoney", {{"amount", amountVal}});
}

void PlayFabSaves::ConsumeCyberCoins(int32_t amountVal) {
    runFunction("ConsumeCyberCoins", {{"amount", amountVal}});
}

void PlayFabSaves::ConsumeEnergy(int32_t amountVal) {
    runFunction("ConsumeEnergy", {{"amount", amountVal}});
}

void PlayFabSaves::UpdateHighestDifficulty(int32_t val) {
    runFunction("UpdateHighestDifficulty", {{"HighestDifficulty", val}});
}

void PlayFabSaves::BuyMaxHealth(int32_t val, int32_t buyCost) {
    runFunction("BuyHealth", {{"MaxHealth", val}, {"cost", buyCost}});
}

void PlayFabSaves::BuyDamagePerBullet(int32_t val, int32_t buyCost) {
    runFunction("BuyDamagePerBullet", {{"DamagePerBullet", val}, {"cost", buyCost}});
}

void PlayFabSaves::BuyArmor(int32_t val, int32_t buyCost) {
    runFunction("BuyArmor", {{"Armor", val}, {"cost", buyCost}});
}

void PlayFabSaves::BuyDOTArmor(int32_t val, int32_t buyCost) {
    runFunction("BuyDOTArmor", {{"DOTArmor", val}, {"cost", buyCost}});
}

void PlayFabSaves::SetPlayerVersion(int32_t val) {
    runFunction("SetVersion", {{"VersionValue", val}});
}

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
