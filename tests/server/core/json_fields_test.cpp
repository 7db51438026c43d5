/*
 * Checks that the depth test counts only brackets outside strings and allows a depth equal to the
 * limit.
 */
#include "server/core/json_fields.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(JsonNestingTest, OnlyBracketsOutsideStringsCount) {
    struct Case {
        std::string text;
        bool deeper_than_two;
    };
    // In the fifth text the escaped backslash leaves the closing quote in force, so the three
    // brackets after it count.
    const std::vector<Case> cases = {
        {R"({"a":[1,2]})", false},
        {R"({"a":[{"b":1}]})", true},
        {R"({"a":"[[[[{{{{"})", false},
        {R"({"a":"quote \" then [[[["})", false},
        {R"({"a":"backslash \\"})" + std::string("[[["), true},
        {"]]]][[", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nests_deeper_than(c.text, 2), c.deeper_than_two) << c.text;
    }
}

}  // namespace
}  // namespace server
