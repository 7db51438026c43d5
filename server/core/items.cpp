/*
 * Reads and changes rows of the items table inside the caller's transaction and commits nothing
 * itself. Statements on a single item match both instance_id and player_id, so another player's
 * item looks the same as one that does not exist. For a change that depends on the stored item,
 * locked_item comes first and a setter or remove_item follows in the same transaction.
 */
#include "server/core/items.h"

#include "server/core/random_ids.h"
#include "server/core/service_error.h"

namespace server {

std::vector<ItemInstance> items_of(Transaction& tx, const std::string& player_id) {
    std::vector<ItemInstance> items;
    // Columns are read by position, so the SELECT list and the indexes below have to change
    // together.
    for (const auto& row :
         tx.query("SELECT instance_id, item_name, item_level, item_data, is_equipped FROM items "
                  "WHERE player_id = $1 ORDER BY seq",
                  {player_id})) {
        items.push_back({row.text(0), row.text(1), static_cast<std::int32_t>(row.integer(2)),
                         row.text(3), static_cast<std::int32_t>(row.integer(4))});
    }
    return items;
}

std::string grant_item(Transaction& tx, const std::string& player_id, const ItemInstance& item,
                       std::size_t max_items) {
    const auto held = tx.query("SELECT COUNT(*) FROM items WHERE player_id = $1", {player_id});
    // With a limit of 3, a player holding 2 items gets the third and a player holding 3 is
    // refused.
    if (static_cast<std::size_t>(held.at(0).integer(0)) >= max_items) {
        throw ServiceError(409, "limit_exceeded",
                           "Your inventory holds " + std::to_string(max_items) +
                               " items, the most allowed; sell some first");
    }
    // An instance_id already in `item` is ignored in favour of a fresh one. The insert leaves out
    // seq, which items_of sorts by, so its value comes from the table's own definition.
    std::string instance_id = new_random_id();
    tx.execute(
        "INSERT INTO items (instance_id, player_id, item_name, item_level, item_data, "
        "is_equipped) VALUES ($1, $2, $3, $4, $5, $6)",
        {instance_id, player_id, item.name, std::int64_t{item.level}, item.data,
         std::int64_t{item.equipped}});
    return instance_id;
}

namespace {

ServiceError item_not_found(const std::string& instance_id, const std::string& field) {
    return ServiceError(404, "item_not_found", "No item \"" + instance_id + "\" in your inventory",
                        {{field, {"names no item of yours"}}});
}

// The WHERE clause of the statement does the ownership check: zero rows changed means the id is
// unknown or belongs to someone else.
void require_changed(std::int64_t changed, const std::string& instance_id,
                     const std::string& field) {
    if (changed == 0) throw item_not_found(instance_id, field);
}

}  // namespace

ItemInstance locked_item(Transaction& tx, const std::string& player_id,
                         const std::string& instance_id, const std::string& field) {
    // FOR UPDATE keeps the level read here current until the transaction ends, so a price worked
    // out from it still fits when sell_protocol or upgrade_protocol goes on to change the item.
    auto rows = tx.query(
        "SELECT item_name, item_level, item_data, is_equipped FROM items "
        "WHERE instance_id = $1 AND player_id = $2 FOR UPDATE",
        {instance_id, player_id});
    if (rows.empty()) throw item_not_found(instance_id, field);
    // Indexes are one lower than in items_of, as this SELECT leaves out the id the caller already
    // has.
    return {instance_id, rows[0].text(0), static_cast<std::int32_t>(rows[0].integer(1)),
            rows[0].text(2), static_cast<std::int32_t>(rows[0].integer(3))};
}

void set_item_level(Transaction& tx, const std::string& player_id, const std::string& instance_id,
                    std::int32_t level, const std::string& field) {
    require_changed(
        tx.execute("UPDATE items SET item_level = $3 WHERE instance_id = $1 AND player_id = $2",
                   {instance_id, player_id, std::int64_t{level}}),
        instance_id, field);
}

void set_item_equipped(Transaction& tx, const std::string& player_id,
                       const std::string& instance_id, std::int32_t equipped,
                       const std::string& field) {
    require_changed(
        tx.execute("UPDATE items SET is_equipped = $3 WHERE instance_id = $1 AND player_id = $2",
                   {instance_id, player_id, std::int64_t{equipped}}),
        instance_id, field);
}

void remove_item(Transaction& tx, const std::string& player_id, const std::string& instance_id,
                 const std::string& field) {
    require_changed(tx.execute("DELETE FROM items WHERE instance_id = $1 AND player_id = $2",
                               {instance_id, player_id}),
                    instance_id, field);
}

}  // namespace server
