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

// A new instance for the player; answers its id.
std::string grant_item(Transaction& tx, const std::string& player_id, const ItemInstance& item);

// 404 item_not_found unless the player owns the instance; `field` names the request key.
void require_owned_item(Transaction& tx, const std::string& player_id,
                        const std::string& instance_id, const std::string& field);

void set_item_level(Transaction& tx, const std::string& instance_id, std::int32_t level);
void set_item_equipped(Transaction& tx, const std::string& instance_id, std::int32_t equipped);
void remove_item(Transaction& tx, const std::string& instance_id);

}  // namespace server
