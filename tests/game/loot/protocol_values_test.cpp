/*
 * Checks how a protocol's stored stats become the numbers and text a player sees, with no screen,
 * backend or shared state involved. The main stats are scaled by level, and the same scaled values
 * feed both the sheet slot and the description lines.
 */
#include "game/loot/protocol_values.h"

#include <gtest/gtest.h>

#include "game/core/loot_stats.h"
#include "game/online/inventory_item_stats.h"

namespace game {
namespace {

TEST(ProtocolValuesTest, MainStatsGrowWithTheLevelAsTheWorkedValuesSay) {
    struct Case {
        int32_t (*value)(int32_t, int32_t);
        int32_t stat, level, expected;
    };
    // A health stat of 2 grows from 41 at level 6 to 59 at level 10, while armor goes from 3 to 4.
    // A stat of 0 or below gives 0 at level 6, with no base amount.
    const Case cases[] = {
        {protocolValues::maxHealth, 2, 6, 41},      {protocolValues::maxHealth, 2, 10, 59},
        {protocolValues::maxHealth, 1, 6, 28},      {protocolValues::maxHealth, 1, 2, 20},
        {protocolValues::damagePerBullet, 2, 6, 6}, {protocolValues::armor, 2, 6, 3},
        {protocolValues::armor, 2, 10, 4},          {protocolValues::dotArmor, 2, 6, 3},
        {protocolValues::maxHealth, 0, 6, 0},       {protocolValues::armor, -1, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value(c.stat, c.level), c.expected) << c.stat << " at level " << c.level;
}

TEST(ProtocolValuesTest, ASlotAndTheLinesCarryTheValuesAtTheProtocolsLevel) {
    const inventoryItemStats vigil("Lite Longetivity Protocol", 3, 6, 1, 2, 0, 0, 0, 0, 1, 3, 0, 0);
    const auto slot = protocolValues::sheetSlot(vigil);
    EXPECT_EQ(slot->maxHealth, 41);
    EXPECT_EQ(slot->armor + slot->dotArmor + slot->damagePerBullet, 0);
    EXPECT_EQ(slot->hazardDuration, 1);
    EXPECT_EQ(slot->speed, 3) << "secondary stats as they are; the sheet clamps them";
    // Stats that are 0 get no line, and each line ends in a newline, the last included.
    EXPECT_EQ(protocolValues::description(vigil, 6, protocolValues::labels::protocolManager),
              "Max Health +41\nHazard Duration +1\nMove Speed +3\n");
    const inventoryItemStats sharp("Offensive Protocol", 0, 6, -1, 0, 2, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(protocolValues::description(sharp, 6, protocolValues::labels::protocolWindow),
              "Damage +6\nStatus Duration on Enemies +1\nStatus Duration Reduction +1\n");
    // The two label sets differ in spacing, so the text is compared exactly.
    EXPECT_EQ(protocolValues::description(sharp, 6, protocolValues::labels::protocolManager),
              "Damage +6\nStatus Duration on Enemies+1\nStatus Duration Reduction +1\n");
}

}  // namespace
}  // namespace game
