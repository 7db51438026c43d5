#include "server/core/server_function_table.h"

#include <nlohmann/json.hpp>

#include "server/core/items.h"
#include "server/core/service_error.h"
#include "server/core/statistics.h"
#include "server/core/wallet.h"

namespace server {
namespace {

using nlohmann::json;

// Currencies named by the functions below.
const std::string premium_coins = "CC";
const std::string money = "MO";
const std::string energy = "EN";
const std::string scrap = "SC";

json nothing() {
    return json::object();
}

// Takes `cost` premium coins and adds `amount` of the bought currency.
template <const std::string& bought>
json buy_with_premium_coins(const FunctionContext& call) {
    debit(call.tx, call.player_id, premium_coins, call.params.number("cost"));
    credit(call.tx, call.player_id, bought, call.params.number("amount"));
    return nothing();
}

template <const std::string& code>
json add_amount(const FunctionContext& call) {
    credit(call.tx, call.player_id, code, call.params.number("amount"));
    return nothing();
}

template <const std::string& code>
json take_amount(const FunctionContext& call) {
    debit(call.tx, call.player_id, code, call.params.number("amount"));
    return nothing();
}

// Sets the paragon statistic named like its key and takes `cost` money.
template <const std::string& statistic>
json buy_paragon_level(const FunctionContext& call) {
    debit(call.tx, call.player_id, money, call.params.number("cost"));
    set_statistic(call.tx, call.player_id, statistic, call.params.number(statistic));
    return nothing();
}

const std::string max_health = "MaxHealth";
const std::string damage_per_bullet = "DamagePerBullet";
const std::string armor = "Armor";
const std::string dot_armor = "DOTArmor";

json grant(const FunctionContext& call) {
    ItemInstance item;
    item.name = call.params.text("itemName");
    item.level = call.params.number("itemLevel");
    item.data = call.params.text("itemData");
    item.equipped = call.params.number("isEquipped");
    return {{"instance_id", grant_item(call.tx, call.player_id, item, call.limits.max_items)}};
}

json sell(const FunctionContext& call) {
    remove_item(call.tx, call.player_id, call.params.text("itemID"), "itemID");
    credit(call.tx, call.player_id, scrap, call.params.number("itemPrice"));
    return nothing();
}

json upgrade(const FunctionContext& call) {
    set_item_level(call.tx, call.player_id, call.params.text("itemID"),
                   call.params.number("itemLevel"), "itemID");
    debit(call.tx, call.player_id, scrap, call.params.number("itemPrice"));
    return nothing();
}

// The item goes into the slot and the one named to leave it goes back to the collection. A
// named item the player no longer owns (sold meanwhile) does not stop the equip: the answer
// reports it as "staleUnequipID". A slot held by another item that was not named is refused:
// the caller's view of the slots is out of date.
json equip(const FunctionContext& call) {
    const std::string& item = call.params.text("itemID");
    const std::string& unequip = call.params.text("unequipID");
    const std::int32_t slot = call.params.number("itemSlot");
    bool unequipOwned = false;
    for (const ItemInstance& owned : items_of(call.tx, call.player_id)) {
        if (owned.instance_id == unequip) unequipOwned = true;
        if (slot > 0 && owned.equipped == slot && owned.instance_id != item &&
            owned.instance_id != unequip) {
            throw ServiceError(409, "slot_taken",
                               "Slot " + std::to_string(slot) + " holds another protocol",
                               {{"unequipID", {"does not name the item in that slot"}}});
        }
    }
    json answer = nothing();
    if (!unequip.empty() && unequip != item) {
        if (unequipOwned) {
            set_item_equipped(call.tx, call.player_id, unequip, 0, "unequipID");
        } else {
            answer["staleUnequipID"] = unequip;
        }
    }
    set_item_equipped(call.tx, call.player_id, item, slot, "itemID");
    return answer;
}

json update_highest_difficulty(const FunctionContext& call) {
    set_statistic(call.tx, call.player_id, "HighestDifficulty",
                  call.params.number("HighestDifficulty"));
    return nothing();
}

json set_version(const FunctionContext& call) {
    call.tx.execute("UPDATE players SET client_version = $2 WHERE id = $1",
                    {call.player_id, std::int64_t{call.params.number("VersionValue")}});
    return nothing();
}

json add_currency(const FunctionContext& call) {
    credit(call.tx, call.player_id, call.params.text("money"), call.params.number("amount"));
    return nothing();
}

json sub_currency(const FunctionContext& call) {
    debit(call.tx, call.player_id, call.params.text("money"), call.params.number("amount"));
    return nothing();
}

json update_player_stats(const FunctionContext& call) {
    set_statistic(call.tx, call.player_id, "HightScore", call.params.number("playerHS"));
    set_statistic(call.tx, call.player_id, "Level", call.params.number("playerLevel"));
    set_statistic(call.tx, call.player_id, "Money", call.params.number("playerMoney"));
    return {{"messageValue", "Statistics updated"}};
}

using K = ParamKind;

const std::vector<ServerFunction>& table() {
    static const std::vector<ServerFunction> functions = {
        {"grantItem",
         {{"itemName", K::text},
          {"itemLevel", K::int32},
          {"itemData", K::item_data},
          {"isEquipped", K::int32}},
         grant},
        {"sellItem", {{"itemID", K::text}, {"itemPrice", K::amount}}, sell},
        {"upgradeItem",
         {{"itemID", K::text}, {"itemLevel", K::int32}, {"itemPrice", K::amount}},
         upgrade},
        {"equipItem", {{"itemID", K::text}, {"unequipID", K::text}, {"itemSlot", K::int32}}, equip},
        {"BuyEnergy", {{"amount", K::amount}, {"cost", K::amount}}, buy_with_premium_coins<energy>},
        {"BuyMoney", {{"amount", K::amount}, {"cost", K::amount}}, buy_with_premium_coins<money>},
        {"BuyScrap", {{"amount", K::amount}, {"cost", K::amount}}, buy_with_premium_coins<scrap>},
        {"BuyCyberCoins", {{"amount", K::amount}}, add_amount<premium_coins>},
        {"AddMoney", {{"amount", K::amount}}, add_amount<money>},
        {"ConsumeCyberCoins", {{"amount", K::amount}}, take_amount<premium_coins>},
        {"ConsumeEnergy", {{"amount", K::amount}}, take_amount<energy>},
        {"UpdateHighestDifficulty", {{"HighestDifficulty", K::int32}}, update_highest_difficulty},
        {"BuyHealth",
         {{"MaxHealth", K::int32}, {"cost", K::amount}},
         buy_paragon_level<max_health>},
        {"BuyDamagePerBullet",
         {{"DamagePerBullet", K::int32}, {"cost", K::amount}},
         buy_paragon_level<damage_per_bullet>},
        {"BuyArmor", {{"Armor", K::int32}, {"cost", K::amount}}, buy_paragon_level<armor>},
        {"BuyDOTArmor",
         {{"DOTArmor", K::int32}, {"cost", K::amount}},
         buy_paragon_level<dot_armor>},
        {"SetVersion", {{"VersionValue", K::int32}}, set_version},
        {"AddCurrency", {{"money", K::currency}, {"amount", K::amount}}, add_currency},
        {"SubCurrency", {{"money", K::currency}, {"amount", K::amount}}, sub_currency},
        {"UpdatePlayerStats",
         {{"playerHS", K::int32}, {"playerLevel", K::int32}, {"playerMoney", K::int32}},
         update_player_stats},
    };
    return functions;
}

}  // namespace

const ServerFunction* find_server_function(std::string_view name) {
    for (const auto& function : table()) {
        if (function.name == name) return &function;
    }
    return nullptr;
}

}  // namespace server
