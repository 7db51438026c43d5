/*
 * Checks that decodeUtf8 turns well-formed bytes into code points and puts replacement characters
 * in place of broken ones.
 */
#include "app/text/utf8.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrReplaces) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().decoded);
}

// The truncated case loses the last byte of a three-byte sequence: its two remaining bytes become
// two U+FFFD, while the letter before them is kept.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Test,
    ::testing::Values(Utf8Case{"ascii", "ab", U"ab"}, Utf8Case{"two_byte", "\xC3\xA9", U"\u00E9"},
                      Utf8Case{"four_byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Utf8Case{"truncated_at_end", "a\xE2\x9A", U"a\uFFFD\uFFFD"},
                      Utf8Case{"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"stray_continuation", "\x80x", U"\uFFFDx"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
