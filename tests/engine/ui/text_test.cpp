/*
 * Checks how bold markup in a string becomes a list of text runs and how a label exposes them. The
 * first test feeds strings straight to the parser, while the second switches one Text between
 * markup and literal reading.
 */
#include "engine/ui/text.h"
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

TEST(RichText, BoldStretchesAreSplitOutAndNothingElseIsLost) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Nested tags yield one bold run, a closing tag without an opening one stays literal, and an
    // empty pair leaves no run.
    const Case cases[] = {
        {"plain", {{"plain", false}}},
        {"<b>PRIMARY STATS</b>\nhealth", {{"PRIMARY STATS", true}, {"\nhealth", false}}},
        {"a<b>b<b>c</b>d</b>e", {{"a", false}, {"bcd", true}, {"e", false}}},
        {"<b></b>x", {{"x", false}}},
        {"2 </b> 3", {{"2 </b> 3", false}}},
        {"<i>x</i> <B>y</B>", {{"<i>x</i> <B>y</B>", false}}},
        {"<b>open", {{"open", true}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRichText(c.markup), c.runs) << c.markup;
    EXPECT_EQ(stripRichText("<b>No Cap</b>\n120"), "No Cap\n120");
}

TEST(RichText, LabelsReadAsTheirTextWithoutMarkup) {
    Text label("<b>Level</b> 3");
    EXPECT_EQ(label.plainText(), "Level 3");
    EXPECT_EQ(label.runs().size(), 2u);
    label.richText = false;
    EXPECT_EQ(label.plainText(), "<b>Level</b> 3");
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"<b>Level</b> 3", false}}));
    label.richText = true;
    // A bold label makes its plain part bold too, so two runs become one.
    label.fontStyle = FontStyle::Bold;
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"Level 3", true}}));
    EXPECT_FALSE(label.raycastTarget);
}

}  // namespace
}  // namespace engine::ui
