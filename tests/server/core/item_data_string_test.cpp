/*
 * Checks that a set of fields and its twelve-digit text convert into each other: the first number
 * takes three digits and the nine after it one digit each. The later tests go outside that layout,
 * giving oversized values to the builder and overlong or malformed texts to the reader.
 */
#include "server/core/item_data_string.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace server {
namespace {

struct Example {
    ItemDataFields fields;
    std::string text;
};

TEST(ItemDataString, BuildsAndReadsTheGamesExamples) {
    const std::vector<Example> examples = {
        {{7, {2, 0, 0, 0, 1, 0, 1, 0, 1}}, "007200010101"},
        {{12, {1, 0, 0, 0, 0, 1, 0, 0, 1}}, "012100001001"},
        {{0, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, "000000000000"},
        {{999, {9, 9, 9, 9, 9, 9, 9, 9, 9}}, "999999999999"},
        {{345, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, "345123456789"},
    };
    for (const auto& example : examples) {
        EXPECT_EQ(build_item_data(example.fields), example.text);
        EXPECT_EQ(read_item_data(example.text), example.fields) << example.text;
    }
}

TEST(ItemDataString, ValuesPastTheFormatsLimitsAreWrittenInPlainDecimal) {
    // The widths are minimums, so nothing is cut or refused: 1000 takes four places and gives 13
    // characters. Reading uses only the first twelve, so such a text does not read back to the
    // same fields.
    EXPECT_EQ(build_item_data({1000, {0, 0, 0, 0, 0, 0, 0, 0, 0}}), "1000000000000");
    EXPECT_EQ(build_item_data({5, {10, 0, 0, 0, 0, 0, 0, 0, 0}}), "0051000000000");
}

TEST(ItemDataString, ReadingIgnoresCharactersPastTheTwelfth) {
    EXPECT_EQ(read_item_data("007200010101xyz"), (ItemDataFields{7, {2, 0, 0, 0, 1, 0, 1, 0, 1}}));
}

TEST(ItemDataString, ReadingRefusesShortTextsAndNonDigitsNamingThePlace) {
    struct Bad {
        std::string text;
        std::string says;
    };
    // Places count from 1: the x at index 1 is reported as character 2.
    const std::vector<Bad> cases = {
        {"", "0 characters"},
        {"00720001010", "11 characters"},
        {"0x7200010101", "character 2"},
        {"00720001010-", "character 12"},
        {"007 00010101", "character 4"},
    };
    for (const auto& c : cases) {
        try {
            read_item_data(c.text);
            ADD_FAILURE() << "accepted \"" << c.text << "\"";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace server
