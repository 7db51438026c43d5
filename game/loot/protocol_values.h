#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

struct inventoryItemStats;
struct lootStats;

// What a protocol gives: its stat values at a level, the lines the protocol screens print and
// the sheet slot it fills when equipped. Its prices are the shared rules' (rules/protocol_rules.h).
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

}  // namespace protocolValues
}  // namespace game
