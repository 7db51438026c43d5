/*
 * Keeps the process-wide item list in step with the backend inventory. getItemsFromPlayFab sends
 * the read, its answer callback turns each item instance into a record through readItem, and merge
 * folds the records into the list by position. A malformed item is skipped before the merge, so
 * the ones after it move up a position. Entries are shared pointers: a holder of one sees level
 * and equip changes made in place, but keeps the old record when merge replaces the entry.
 */
#include "game/online/play_fab_inventory.h"

#include <charconv>
#include <stdexcept>

#include "engine/platform/log.h"
#include "game/online/game_backend.h"
#include "game/online/item_data_string.h"
#include "game/online/online_services.h"

namespace game {
namespace {

// The result points into customData, so it is valid only while that map keeps the entry; null
// means the key is absent.
const std::string* findText(const std::map<std::string, std::string>& customData,
                            const std::string& key) {
    const auto found = customData.find(key);
    return found == customData.end() ? nullptr : &found->second;
}

int32_t decimalOrZero(std::string_view instanceID,
                      const std::map<std::string, std::string>& customData,
                      const std::string& key) {
    const std::string* text = findText(customData, key);
    if (text == nullptr) return 0;
    int32_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // A present but empty text throws, unlike an absent key, which gives 0. from_chars takes a
    // leading minus sign but no plus sign or space, a value beyond int32_t comes back as an error,
    // and the end check rejects "12a".
    if (error != std::errc() || stop != end || text->empty())
        throw std::invalid_argument("item " + std::string(instanceID) + ": \"" + key + "\" is \"" +
                                    *text + "\", not a decimal integer");
    return value;
}

}  // namespace

std::vector<std::shared_ptr<inventoryItemStats>> PlayFabInventory::item;

std::shared_ptr<inventoryItemStats> PlayFabInventory::readItem(
    std::string_view instanceID, const std::map<std::string, std::string>& customData) {
    const std::string* data = findText(customData, "itemData");
    if (data == nullptr)
        throw std::invalid_argument("item " + std::string(instanceID) + " has no \"itemData\"");
    itemDataString::contents packed;
    try {
        packed = itemDataString::decode(*data);
    } catch (const std::invalid_argument& e) {
        // The decoder is given just the text, so the instance id is put in front here for the log
        // line to name the item.
        throw std::invalid_argument("item " + std::string(instanceID) + ": " + e.what());
    }
    const std::string* name = findText(customData, "itemName");
    const auto& s = packed.stats;
    auto record =
        std::make_shared<inventoryItemStats>(name ? *name : std::string(), packed.imageIndex,
                                             decimalOrZero(instanceID, customData, "itemLevel"),
                                             decimalOrZero(instanceID, customData, "isEquipped"),
                                             s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
    record->instanceID = std::string(instanceID);
    return record;
}

void PlayFabInventory::getItemsFromPlayFab() {
    GameBackend* backend = onlineServices().backend;
    if (backend == nullptr) return;
    backend->getInventory(
        [](const Inventory& answer) {
            std::vector<std::shared_ptr<inventoryItemStats>> records;
            records.reserve(answer.items.size());
            for (const auto& instance : answer.items) {
                // A malformed item would show as a bogus protocol: leave it out of the list.
                try {
                    records.push_back(readItem(instance.instanceId, instance.customData));
                } catch (const std::invalid_argument& e) {
                    engine::log::warning("inventory item left out: {}", e.what());
                }
            }
            merge(records);
        },
        [](const BackendError& error) {
            engine::log::debug("item inventory read failed: {}", error.report());
        });
}

// With A, B, C in the list and A, C in the answer, position 1 becomes C and the final resize drops
// the old third entry.
void PlayFabInventory::merge(const std::vector<std::shared_ptr<inventoryItemStats>>& answer) {
    for (size_t i = 0; i < answer.size(); ++i) {
        const auto& incoming = answer[i];
        if (i >= item.size()) {
            item.push_back(incoming);
            continue;
        }
        inventoryItemStats& entry = *item[i];
        if (entry.instanceID != incoming->instanceID)
            item[i] = incoming;
        else if (entry.level != incoming->level)
            entry.level = incoming->level;
        else if (entry.isEquipped != incoming->isEquipped)
            entry.isEquipped = incoming->isEquipped;
    }
    // After the loop the list is at least as long as the answer, so resize can only shrink it; an
    // empty answer empties the list.
    if (item.size() > answer.size()) item.resize(answer.size());
}

void PlayFabInventory::reset() {
    item.clear();
}

}  // namespace game
