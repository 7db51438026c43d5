#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/scene/event.h"

namespace game {

class FunctionResult;

// What the caller of a server function hears back, on the main loop: `answered` once the
// backend has run the function, or `refused` with a message for the player when it refused
// it, failed, or could not be sent. Exactly one of them runs; an empty one is skipped.
struct functionOutcome {
    std::function<void(const FunctionResult&)> answered;
    std::function<void(const std::string& message)> refused;
};

// The player profile: the cached currency balances, paragon levels and highest difficulty of
// the backend, refreshed about once a second, and one operation per server function. The game
// never writes a profile value itself; a change shows here once a later refresh brings it back.
struct PlayFabSaves {
    // Raised at the end of every profile refresh.
    static engine::Event<> updateLoop;

    // A statistics answer has arrived: from the next refresh on, highestDifficulty and the
    // paragon levels are the player's own, not the defaults of a profile not yet read.
    static inline bool statisticsRead = false;
    static inline int32_t highestDifficulty = 0;
    static inline int32_t maxHealth = 0;
    static inline int32_t damagePerBullet = 0;
    static inline int32_t armor = 0;
    static inline int32_t DOTArmor = 0;
    static inline int32_t cyberCoins = 0;
    static inline int32_t money = 0;
    static inline int32_t energy = 0;
    static inline int32_t scrap = 0;

    // The balances of the last inventory answer and the statistics of the last statistics answer.
    static std::map<std::string, int32_t> virtualCurrency;
    static std::map<std::string, int32_t> playerData;

    // One profile refresh: sends the inventory, statistics and item reads, then publishes what
    // earlier answers left in the maps and raises updateLoop. The profile trails by one refresh.
    static void getData();

    static void grantItem(const std::string& name, int32_t _imgIndex, int32_t _level,
                          int32_t isEquipped, int32_t _maxHp, int32_t _dPB, int32_t _arm,
                          int32_t _DOTArmor, int32_t _stDur, int32_t _HazDur, int32_t _Spd,
                          int32_t _atkSpd, int32_t _statRes, functionOutcome outcome = {});
    static void sellItem(const std::string& instanceID, int32_t price,
                         functionOutcome outcome = {});
    static void upgradeItem(const std::string& instanceID, int32_t newLevel, int32_t price,
                            functionOutcome outcome = {});
    static void equipItem(const std::string& equipInstanceID, const std::string& unequipInstanceID,
                          int32_t slot, functionOutcome outcome = {});
    static void BuyEnergy(int32_t amountVal, int32_t buyCost, functionOutcome outcome = {});
    static void BuyMoney(int32_t amountVal, int32_t buyCost, functionOutcome outcome = {});
    static void BuyScrap(int32_t amountVal, int32_t buyCost, functionOutcome outcome = {});
    static void BuyCyberCoins(int32_t amountVal, functionOutcome outcome = {});
    static void AddMoney(int32_t amountVal);
    static void ConsumeCyberCoins(int32_t amountVal, functionOutcome outcome = {});
    static void ConsumeEnergy(int32_t amountVal);
    static void UpdateHighestDifficulty(int32_t val);
    static void BuyMaxHealth(int32_t val, int32_t buyCost, functionOutcome outcome = {});
    static void BuyDamagePerBullet(int32_t val, int32_t buyCost, functionOutcome outcome = {});
    static void BuyArmor(int32_t val, int32_t buyCost, functionOutcome outcome = {});
    static void BuyDOTArmor(int32_t val, int32_t buyCost, functionOutcome outcome = {});
    static void SetPlayerVersion(int32_t val);

    // Values 0, nothing read, maps empty, no listeners.
    static void reset();
};

}  // namespace game
