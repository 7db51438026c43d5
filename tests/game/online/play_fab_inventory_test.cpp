/*
 * Checks how custom data from the backend becomes item records, and how each full answer is merged
 * into the static item list. Successive merge calls play the part of successive answers. Whether a
 * record stays the same object matters as much as its values, because other state, such as the
 * slot tag, is kept on it. The list is shared by the whole process, so it is reset before and
 * after each test.
 */
#include "game/online/play_fab_inventory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

class PlayFabInventoryTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayFabInventory::reset(); }
    void TearDown() override { PlayFabInventory::reset(); }

    // Goes through the real readItem with numbers written as text, so the merge tests use records
    // made the way the backend's are.
    static std::shared_ptr<inventoryItemStats> backendItem(const std::string& id, int32_t level,
                                                           int32_t equipped) {
        return PlayFabInventory::readItem(id, {{"itemName", "Protocol " + id},
                                               {"itemLevel", std::to_string(level)},
                                               {"itemData", "001100000000"},
                                               {"isEquipped", std::to_string(equipped)}});
    }

    // The answer of a backend whose inventory holds these (id, level, equipped) items.
    static std::vector<std::shared_ptr<inventoryItemStats>> answer(
        std::initializer_list<std::tuple<const char*, int32_t, int32_t>> items) {
        // Keeps the given order, which matters because merge works by position in the list.
        std::vector<std::shared_ptr<inventoryItemStats>> records;
        for (const auto& [id, level, equipped] : items)
            records.push_back(backendItem(id, level, equipped));
        return records;
    }
};

TEST_F(PlayFabInventoryTest, ReadsCustomDataIntoARecord) {
    // The twelve digits fit an image index of 7 from "007", followed by nine one-digit stats: the
    // 2 is MaxHealth, three are 1 and five are 0.
    const auto record = PlayFabInventory::readItem("A1", {{"itemName", "Vigil"},
                                                          {"itemLevel", "3"},
                                                          {"itemData", "007200010101"},
                                                          {"isEquipped", "-1"}});
    EXPECT_EQ(record->instanceID, "A1");
    EXPECT_EQ(record->itemName, "Vigil");
    EXPECT_EQ(record->imageIndex, 7);
    EXPECT_EQ(record->level, 3);
    EXPECT_EQ(record->isEquipped, -1);
    EXPECT_EQ(record->MaxHealth, 2);
    EXPECT_EQ(record->statusDuration, 1);
    EXPECT_EQ(record->speed, 1);
    EXPECT_EQ(record->statusRes, 1);
    // The five stats whose digit is 0, which together with the four above make nine.
    for (int32_t stat : {record->DamagePerBullet, record->Armor, record->DOTArmor,
                         record->hazardDuration, record->atkSpeed})
        EXPECT_EQ(stat, 0);
    // The slot tag does not come from the backend, so a freshly read record has none.
    EXPECT_TRUE(record->SlotIdentifier.empty());
}

TEST_F(PlayFabInventoryTest, MissingLevelAndEquipStateReadZeroButBadDataIsRefused) {
    // Only itemData is required; the other keys may be absent.
    const auto bare = PlayFabInventory::readItem("B", {{"itemData", "001000000000"}});
    EXPECT_EQ(bare->level, 0);
    EXPECT_EQ(bare->isEquipped, 0);
    EXPECT_EQ(bare->itemName, "");

    // In turn: no itemData, seven digits where twelve are needed, a letter in the last place, a
    // level that is not a number, and an empty equip state, which is refused although an absent
    // one reads as 0.
    const std::map<std::string, std::string> broken[] = {
        {{"itemLevel", "1"}},
        {{"itemData", "0010000"}},
        {{"itemData", "00100000000x"}},
        {{"itemData", "001000000000"}, {"itemLevel", "two"}},
        {{"itemData", "001000000000"}, {"isEquipped", ""}},
    };
    for (const auto& customData : broken) {
        try {
            PlayFabInventory::readItem("C9", customData);
            ADD_FAILURE() << "malformed item accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("item C9"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PlayFabInventoryTest, UnchangedInventoryKeepsEveryRecordAndItsSlotTag) {
    PlayFabInventory::merge(answer({{"a", 1, 0}, {"b", 2, 3}}));
    // A shared pointer to the listed record itself, so the comparison below tests for the same
    // object and not for equal values.
    const auto first = PlayFabInventory::item[0];
    first->SlotIdentifier = "inventory0";
    // Equal values in new objects: merge has to keep the old records, or the tag would be lost.
    PlayFabInventory::merge(answer({{"a", 1, 0}, {"b", 2, 3}}));
    ASSERT_EQ(PlayFabInventory::item.size(), 2u);
    EXPECT_EQ(PlayFabInventory::item[0], first);
    EXPECT_EQ(PlayFabInventory::item[0]->SlotIdentifier, "inventory0");
}

TEST_F(PlayFabInventoryTest, SaleShiftsLaterEntriesToTheNextInstanceAndShrinksTheList) {
    PlayFabInventory::merge(answer({{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}}));
    const auto recordA = PlayFabInventory::item[0];
    // With b gone, c moves from position 2 to position 1, where the list held b. The entry there
    // must take on c, and the surplus third entry must go.
    PlayFabInventory::merge(answer({{"a", 1, 0}, {"c", 1, 0}}));
    ASSERT_EQ(PlayFabInventory::item.size(), 2u);
    EXPECT_EQ(PlayFabInventory::item[0], recordA);
    EXPECT_EQ(PlayFabInventory::item[1]->instanceID, "c");
}

TEST_F(PlayFabInventoryTest, LevelChangesFirstAndEquipStateFollowsOneAnswerLater) {
    PlayFabInventory::merge(answer({{"a", 1, 0}}));
    const auto record = PlayFabInventory::item[0];
    // Level and equip state both change, but this merge takes only the level. The identical answer
    // that follows finds the level equal and brings the equip state 4.
    PlayFabInventory::merge(answer({{"a", 2, 4}}));
    EXPECT_EQ(record->level, 2);
    EXPECT_EQ(record->isEquipped, 0);
    PlayFabInventory::merge(answer({{"a", 2, 4}}));
    EXPECT_EQ(record->isEquipped, 4);
    // Changed in place: holders of the record see the new values without fetching it again.
    EXPECT_EQ(PlayFabInventory::item[0], record);
}

TEST_F(PlayFabInventoryTest, NewItemsAppendAndEmptyAnswerClears) {
    PlayFabInventory::merge(answer({{"a", 1, 0}}));
    PlayFabInventory::merge(answer({{"a", 1, 0}, {"n", 1, -1}}));
    ASSERT_EQ(PlayFabInventory::item.size(), 2u);
    // A new item brings its equip state along at once; the delay of one answer concerns records
    // already listed.
    EXPECT_EQ(PlayFabInventory::item[1]->isEquipped, -1);
    // An empty answer counts as an empty inventory and is not ignored.
    PlayFabInventory::merge({});
    EXPECT_TRUE(PlayFabInventory::item.empty());
}

}  // namespace
}  // namespace game
