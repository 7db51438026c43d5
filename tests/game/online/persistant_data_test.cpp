/*
 * Checks that skin flags and their text of one digit per skin convert both ways, and that refused
 * text leaves the flags alone.
 */
#include "game/online/persistant_data.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

TEST(PersistantDataTest, SkinsStringRoundTripsOneCharacterPerSkin) {
    PersistantData data;
    data.allPlayserSkins.assign(4, false);
    data.SkinsStringToData("1001");
    EXPECT_EQ(data.allPlayserSkins, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(data.SkinsDataToString(), "1001");
    // Starting from 1001, '0' clears skin 0, '2' sets skin 1 and the last two keep 0 and 1, giving
    // "0101".
    data.SkinsStringToData("02");
    EXPECT_EQ(data.SkinsDataToString(), "0101") << "a shorter string changes its own skins only";
}

TEST(PersistantDataTest, SkinsStringLongerThanTheSkinsOrNotDigitsIsRefused) {
    PersistantData data;
    data.allPlayserSkins.assign(2, false);
    EXPECT_THROW(data.SkinsStringToData("101"), std::invalid_argument);
    // The leading 1 is valid by itself, so the "00" below shows that no flag is set before the
    // whole text passes.
    EXPECT_THROW(data.SkinsStringToData("1x"), std::invalid_argument);
    EXPECT_EQ(data.SkinsDataToString(), "00") << "a refused string changes nothing";
}

}  // namespace
}  // namespace game
