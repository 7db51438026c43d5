/*
 * Checks the twelve-digit text form of an item in both directions: three digits of image index,
 * then one digit for each of nine stats. Values that do not fit and malformed text must raise
 * std::invalid_argument.
 */
#include "game/online/item_data_string.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

using itemDataString::contents;

TEST(ItemDataStringTest, EncodesImageIndexWithLeadingZerosAndOneDigitPerStat) {
    struct Case {
        contents item;
        const char* text;
    };
    // Index 7 becomes "007" and the stats follow as "200010101". The 999 row is the largest item
    // that fits.
    const Case cases[] = {
        {{7, {2, 0, 0, 0, 1, 0, 1, 0, 1}}, "007200010101"},
        {{12, {1, 0, 0, 0, 0, 1, 0, 0, 1}}, "012100001001"},
        {{999, {9, 9, 9, 9, 9, 9, 9, 9, 9}}, "999999999999"},
        {{0, {}}, "000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemDataString::encode(c.item), c.text);
        const contents back = itemDataString::decode(c.text);
        EXPECT_EQ(back.imageIndex, c.item.imageIndex);
        EXPECT_EQ(back.stats, c.item.stats);
    }
}

TEST(ItemDataStringTest, ValuesOutsideTheFixedWidthAreRefused) {
    EXPECT_THROW(itemDataString::encode({1000, {}}), std::invalid_argument);
    EXPECT_THROW(itemDataString::encode({-1, {}}), std::invalid_argument);
    // Caught by hand because the message must name the stat and its value.
    try {
        itemDataString::encode({3, {0, 0, 0, 0, 0, 0, 10, 0, 0}});
        FAIL() << "stat 10 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("speed 10"), std::string::npos) << e.what();
    }
}

TEST(ItemDataStringTest, DecodeIgnoresTrailingCharactersAndRefusesShortOrNonDigitText) {
    // The first stat is the fourth character.
    EXPECT_EQ(itemDataString::decode("007200010101xyz").stats[0], 2);
    // Eleven digits, one too few.
    EXPECT_THROW(itemDataString::decode("00720001010"), std::invalid_argument);
    EXPECT_THROW(itemDataString::decode(""), std::invalid_argument);
    try {
        // The dash has index 7, and the message counts from one.
        itemDataString::decode("0072000-0101");
        FAIL() << "non-digit accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("character 8"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
