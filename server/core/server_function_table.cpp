/*
 * Maps the name a client calls to the parameters it must send and the body that runs. A request
 * looks its function up here, has its parameters checked against the listed keys, and only then
 * reaches the body through the function pointer.
 */
#include "server/core/server_function_table.h"

#include <nlohmann/json.hpp>

#include "server/core/function_bodies.h"

namespace server {
namespace {

using K = ParamKind;

// Built on the first call and not changed afterwards, so pointers to its entries stay valid while
// runs wait in a batch.
const std::vector<ServerFunction>& table() {
    // The keys must be spelled as the bodies read them: BuyHealth lists "MaxHealth" because its
    // body asks for the parameter named after the statistic. The kind decides how a value is
    // checked, so a price is an amount while a level is an int32.
    static const std::vector<ServerFunction> functions = {
        {"grantItem",
         {{"itemName", K::text},
          {"itemLevel", K::int32},
          {"itemData", K::item_data},
          {"isEquipped", K::int32}},
         grant_protocol},
        {"sellItem", {{"itemID", K::text}, {"itemPrice", K::amount}}, sell_protocol},
        {"upgradeItem",
         {{"itemID", K::text}, {"itemLevel", K::int32}, {"itemPrice", K::amount}},
         upgrade_protocol},
        {"equipItem",
         {{"itemID", K::text}, {"unequipID", K::text}, {"itemSlot", K::int32}},
         equip_protocol},
        {"BuyEnergy", {{"amount", K::amount}, {"cost", K::amount}}, buy_energy},
        {"BuyMoney", {{"amount", K::amount}, {"cost", K::amount}}, buy_money},
        {"BuyScrap", {{"amount", K::amount}, {"cost", K::amount}}, buy_scrap},
        {"BuyCyberCoins", {{"amount", K::amount}}, reward_video},
        {"AddMoney", {{"amount", K::amount}}, pay_money},
        {"ConsumeCyberCoins", {{"amount", K::amount}}, consume_premium_coins},
        {"ConsumeEnergy", {{"amount", K::amount}}, consume_energy},
        {"UpdateHighestDifficulty", {{"HighestDifficulty", K::int32}}, raise_highest_difficulty},
        {"BuyHealth", {{"MaxHealth", K::int32}, {"cost", K::amount}}, buy_health},
        {"BuyDamagePerBullet", {{"DamagePerBullet", K::int32}, {"cost", K::amount}}, buy_damage},
        {"BuyArmor", {{"Armor", K::int32}, {"cost", K::amount}}, buy_armor},
        {"BuyDOTArmor", {{"DOTArmor", K::int32}, {"cost", K::amount}}, buy_burn_resistance},
        {"SetVersion", {{"VersionValue", K::int32}}, set_version},
        {"AddCurrency", {{"money", K::currency}, {"amount", K::amount}}, add_gold},
        {"SubCurrency", {{"money", K::currency}, {"amount", K::amount}}, take_gold},
        {"UnlockSkin", {{"skin", K::int32}}, unlock_skin},
        {"UpdatePlayerStats",
         {{"playerHS", K::int32}, {"playerLevel", K::int32}, {"playerMoney", K::int32}},
         update_player_stats},
    };
    return functions;
}

}  // namespace

// Compares names exactly, upper and lower case included, and goes through the short list in order.
// Callers must handle nullptr; ServerFunctions::start turns it into a 400 unknown_function before
// anything is queued.
const ServerFunction* find_server_function(std::string_view name) {
    for (const auto& function : table()) {
        if (function.name == name) return &function;
    }
    return nullptr;
}

}  // namespace server
