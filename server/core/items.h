#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/store/database.h"

namespace server {

// One protocol item instance; its custom data texts are built from these fields.
struct ItemInstance {
    std::string instance_id;
    std::string name;
    std::int32_t level = 0;
    std::string data;
    std::int32_t equipped = 0;
};

// The player's items, oldest grant first. The order of the remaining items never changes.
std::vector<ItemInstance> items_of(Transaction& tx, const std::string& player_id);

// A new instance for the player; answers its id. Refused with 409 limit_exceeded when the
// player holds `max_items` already.
std::string grant_item(Transaction& tx, const std::string& player_id, const ItemInstance& item,
                       std::size_t max_items);

// The player's own instance, its row locked until the transaction ends; an instance the player
// does not own (or that does not exist) throws 404 item_not_found naming `field`.
ItemInstance locked_item(Transaction& tx, const std::string& player_id,
                         const std::string& instance_id, const std::string& field);

// Each changes the player's own instance; an instance the player does not own (or that does
// not exist) throws 404 item_not_found naming `field`, the request key that named it.
void set_item_level(Transaction& tx, const std::string& player_id, const std::string& instance_id,
                    std::int32_t level, const std::string& field);
void set_item_equipped(Transaction& tx, const std::string& player_id,
                       const std::string& instance_id, std::int32_t equipped,
                       const std::string& field);
void remove_item(Transaction& tx, const std::string& player_id, const std::string& instance_id,
                 const std::string& field);

}  // namespace server
