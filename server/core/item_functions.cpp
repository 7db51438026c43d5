#include <nlohmann/json.hpp>

#include "rules/currency_codes.h"
#include "rules/protocol_rules.h"
#include "server/core/earning_limits.h"
#include "server/core/function_bodies.h"
#include "server/core/function_refusals.h"
#include "server/core/item_data_string.h"
#include "server/core/items.h"
#include "server/core/level_raise.h"
#include "server/core/server_function_table.h"
#include "server/core/service_error.h"

namespace server {
namespace {

using nlohmann::json;

const std::string scrap(rules::scrap);

rules::ProtocolRoll roll_of(const std::string& item_data) {
    const ItemDataFields fields = read_item_data(item_data);
    return {fields.image_index, fields.stats};
}

}  // namespace

// A protocol as a drop rolls it, at the level of a difficulty the player can be in, new.
json grant_protocol(const FunctionContext& call) {
    ItemInstance item;
    item.data = call.params.text("itemData");
    const rules::ProtocolRoll roll = roll_of(item.data);
    if (auto problem = rules::protocolRollProblem(roll)) throw invalid_field("itemData", *problem);
    item.name = call.params.text("itemName");
    if (item.name != rules::protocolName(roll)) {
        throw invalid_field("itemName", "is \"" + item.name + "\", but this protocol is named \"" +
                                            rules::protocolName(roll) + "\"");
    }
    item.equipped = call.params.number("isEquipped");
    if (item.equipped != rules::newProtocol) {
        throw invalid_field(
            "isEquipped", "is " + std::to_string(item.equipped) + ": a found protocol is new (-1)");
    }
    item.level = call.params.number("itemLevel");
    const std::int32_t highest = call.state.statistic(call.tx, "HighestDifficulty");
    if (item.level < 1 || std::int64_t{item.level} > std::int64_t{highest} + 1) {
        throw level_out_of_reach("itemLevel",
                                 "is " + std::to_string(item.level) +
                                     ": a protocol's level is the difficulty it dropped at, 1 to " +
                                     std::to_string(std::int64_t{highest} + 1));
    }
    take_allowance(call.tx, call.player_id, call.earning, item_grants(call.earning), 1);
    return {{"instance_id", grant_item(call.tx, call.player_id, item, call.limits.max_items)}};
}

// Pays the sale value of the stored item; the game may ask for less (a level it has not seen
// rise yet), never more.
json sell_protocol(const FunctionContext& call) {
    const std::string& id = call.params.text("itemID");
    const ItemInstance item = locked_item(call.tx, call.player_id, id, "itemID");
    const std::int32_t value = rules::protocolSaleValue(item.level);
    const std::int32_t asked = call.params.number("itemPrice");
    if (asked > value) {
        throw price_mismatch("itemPrice", "is " + std::to_string(asked) + ", but a level " +
                                              std::to_string(item.level) + " protocol sells for " +
                                              std::to_string(value));
    }
    remove_item(call.tx, call.player_id, id, "itemID");
    call.state.credit(scrap, value);
    return json::object();
}

json upgrade_protocol(const FunctionContext& call) {
    const std::string& id = call.params.text("itemID");
    const ItemInstance item = locked_item(call.tx, call.player_id, id, "itemID");
    if (level_raise("itemLevel", item.level, call.params.number("itemLevel")) ==
        LevelRaise::already_there) {
        return json::object();
    }
    const std::int32_t price = rules::protocolUpgradePrice(item.level);
    require_price("itemPrice", call.params.number("itemPrice"), price);
    call.state.debit(scrap, price);
    set_item_level(call.tx, call.player_id, id, item.level + 1, "itemID");
    return json::object();
}

// The item goes into the slot and the one named to leave it goes back to the collection. A
// named item the player no longer owns (sold meanwhile) does not stop the equip: the answer
// reports it as "staleUnequipID". A slot held by another item that was not named is refused:
// the caller's view of the slots is out of date.
json equip_protocol(const FunctionContext& call) {
    const std::int32_t slot = call.params.number("itemSlot");
    if (slot < 0 || slot > rules::protocolEquipSlots) {
        throw invalid_field("itemSlot", "is " + std::to_string(slot) +
                                            ": 0 (the collection) or an equip slot 1 to " +
                                            std::to_string(rules::protocolEquipSlots));
    }
    const std::string& item = call.params.text("itemID");
    const std::string& unequip = call.params.text("unequipID");
    bool unequip_owned = false;
    for (const ItemInstance& owned : items_of(call.tx, call.player_id)) {
        if (owned.instance_id == unequip) unequip_owned = true;
        if (slot > 0 && owned.equipped == slot && owned.instance_id != item &&
            owned.instance_id != unequip) {
            throw ServiceError(409, "slot_taken",
                               "Slot " + std::to_string(slot) + " holds another protocol",
                               {{"unequipID", {"does not name the item in that slot"}}});
        }
    }
    json answer = json::object();
    if (!unequip.empty() && unequip != item) {
        if (unequip_owned) {
            set_item_equipped(call.tx, call.player_id, unequip, 0, "unequipID");
        } else {
            answer["staleUnequipID"] = unequip;
        }
    }
    set_item_equipped(call.tx, call.player_id, item, slot, "itemID");
    return answer;
}

}  // namespace server
