#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

struct inventoryItemStats;
struct lootStats;

// What a protocol is worth: its stat values at a level, the lines the protocol screens print,
// the sheet slot it fills when equipped, and its prices.
namespace protocolValues {

// The four main stats at level L (0 when the protocol's stat is 0 or below), with R the sheet
// rounding: R((MaxHealth x L + 10)^1.2), R((L x 0.2 x DamagePerBullet + 2)^1.2),
// R((L x 0.1 x Armor + 1)^1.2), R((L x 0.1 x DOTArmor + 1)^1.2).
int32_t maxHealth(int32_t stat, int32_t level);
int32_t damagePerBullet(int32_t stat, int32_t level);
int32_t armor(int32_t stat, int32_t level);
int32_t dotArmor(int32_t stat, int32_t level);

// The protocol's values at its own level as a stat-sheet protocol slot.
std::shared_ptr<lootStats> sheetSlot(const inventoryItemStats& protocol);

// Which screen prints the lines: the two label the status duration differently.
enum class labels { protocolWindow, protocolManager };

// One line per stat above 0: the label, the value at `level` (the main stats) or as it is (the
// secondary stats), and a line break.
std::string description(const inventoryItemStats& protocol, int32_t level, labels screen);

// Scrap a sale pays for a protocol of `level`: level + 1.
int32_t salePrice(int32_t level);
// Scrap an upgrade from `level` costs: 3 x level.
int32_t upgradePrice(int32_t level);

}  // namespace protocolValues
}  // namespace game
