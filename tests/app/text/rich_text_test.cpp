/*
 * Checks how marked-up text is split into styled runs, and how raw bytes are decoded into code
 * points. The first table feeds markup to parseRichText and compares each run's text and boldness,
 * after turning the code points back into UTF-8 so that the expectations can be plain strings.
 * Colour has a test of its own. The second table gives bytes to decodeUtf8, both well formed and
 * broken.
 */
#include "app/text/rich_text.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Holds no colour, so a wrong colour in a run goes unnoticed by the table below.
struct RunExpectation {
    std::string text;
    bool bold;
};

struct RichTextCase {
    const char* name;
    std::string markup;
    std::vector<RunExpectation> runs;
};

// Turns code points back into UTF-8, with six bits in each byte after the first. For U+26A1 the
// top bits give 0xE0 | 2 = 0xE2, the middle ones 0x9A and the last ones 0xA1. Surrogates and
// values beyond Unicode are not rejected, so it suits only valid text.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class RichTextTest : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextTest, SplitsIntoStyledRuns) {
    const RichTextCase& c = GetParam();
    std::vector<TextRun> runs = parseRichText(c.markup);
    // Stops the test when the counts differ, as the loop indexes both lists together.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(encodeUtf8(runs[i].text), c.runs[i].text) << c.markup << " run " << i;
        EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup << " run " << i;
    }
}

// Tags that are unknown, malformed or closed out of order stay in the text and don't split it. In
// the mismatched case the colour tag is the innermost open one, so </b> is kept as text, </color>
// then closes the colour, and bold runs to the end. In the nested case A and B are both bold but
// stay apart because their colours differ. The accented literal is cut in two because a hex escape
// would otherwise swallow the c that follows it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        RichTextCase{"plain", "Level 3", {{"Level 3", false}}},
        RichTextCase{"bold_middle",
                     "Cost <b>25</b> energy",
                     {{"Cost ", false}, {"25", true}, {" energy", false}}},
        RichTextCase{"nested_bold_and_colour",
                     "<b>A<color=#ff0000>B</color></b>C",
                     {{"A", true}, {"B", true}, {"C", false}}},
        RichTextCase{"unknown_tag_kept", "<i>x</i>", {{"<i>x</i>", false}}},
        RichTextCase{"stray_close_kept", "a</b>b", {{"a</b>b", false}}},
        RichTextCase{"unclosed_bold_runs_to_end", "<b>boss", {{"boss", true}}},
        RichTextCase{"bad_colour_kept", "<color=red>x</color>", {{"<color=red>x</color>", false}}},
        RichTextCase{"lone_angle", "3 < 4", {{"3 < 4", false}}},
        RichTextCase{"mismatched_close_kept", "<b><color=#00ff00>x</b></color>", {{"x</b>", true}}},
        RichTextCase{"empty", "", {}},
        RichTextCase{"utf8",
                     "Pr\xC3\xA9"
                     "cision \xE2\x9A\xA1",
                     {{"Pr\xC3\xA9"
                       "cision \xE2\x9A\xA1",
                       false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Eight digits are read as red, green, blue and alpha: FF, 80, 00 and 40 become 1, 128/255, 0 and
// 64/255.
TEST(RichText, ColourTagSetsTheRunColour) {
    std::vector<TextRun> runs = parseRichText("<color=#FF800040>hot</color>");
    ASSERT_EQ(runs.size(), 1u);
    // Must stop the test here, since the lines below look inside the optional.
    ASSERT_TRUE(runs[0].colour.has_value());
    EXPECT_FLOAT_EQ(runs[0].colour->r, 1.0f);
    EXPECT_NEAR(runs[0].colour->g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(runs[0].colour->b, 0.0f);
    EXPECT_NEAR(runs[0].colour->a, 64.0f / 255.0f, 1e-6f);
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOrReplaces) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().decoded);
}

// A broken sequence gives one U+FFFD for each of its bytes, and the valid text around it survives.
// C0 AF is an overlong form of the slash and must not decode to one; ED A0 80 would be the
// surrogate U+D800.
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
