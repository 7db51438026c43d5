/*
 * Lays out text with real font files and checks the lines and glyph positions that come back. The
 * fixture loads a regular and a bold face, and its layout() takes markup through the parser, the
 * conversion to layout runs and layoutText. The tests cover wrapping, line breaks, bold and
 * alignment. Expected sizes are mostly measured from the same fonts, so few pixel values are
 * fixed. The last test covers a font file that does not exist.
 */
#include "app/text/text_layout.h"

#include <gtest/gtest.h>

#include "app/text/text_renderer.h"
#include "engine/ui/rich_text.h"

namespace app {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    FontFace regular{kDejaVuSansPath};
    FontFace bold{kDejaVuSansBoldPath};
    // Built from the two faces, so it must be declared after them: members are initialised in the
    // order of declaration.
    FontFamily fonts{regular, bold};

    TextLayout layout(std::string_view markup, glm::vec2 box, TextStyle style = {}) {
        return layoutText(toLayoutRuns(engine::ui::parseRichText(markup)), style, box, fonts);
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheBox) {
    TextStyle style;
    style.pixelSize = 20;
    // Measures one word in a box wide enough for it, to size the next box from. At 2.2 words wide,
    // that box holds two words with their space but not a third, which gives two lines.
    float oneWord = layout("energy", {1000, 100}, style).lineWidths.at(0);
    TextLayout wrapped = layout("energy energy energy", {oneWord * 2.2f, 100}, style);
    ASSERT_EQ(wrapped.lineWidths.size(), 2u);
    EXPECT_LE(wrapped.lineWidths[0], oneWord * 2.2f);
    EXPECT_NEAR(wrapped.lineWidths[1], oneWord, 0.01f);
    // Each line starts at the left edge; the second one a line lower.
    EXPECT_FLOAT_EQ(wrapped.glyphs.front().pen.x, 0.0f);
    // The last glyph is on the second line, so the two pens differ by exactly one line height.
    EXPECT_FLOAT_EQ(wrapped.glyphs.back().pen.y - wrapped.glyphs.front().pen.y,
                    regular.lineMetrics(20).lineHeight);
    EXPECT_EQ(wrapped.glyphs.size(), 18u) << "spaces are not drawn";
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheBox) {
    TextLayout wrapped = layout("WWWWWWWWWW", {50, 100});
    EXPECT_GT(wrapped.lineWidths.size(), 1u);
    for (float width : wrapped.lineWidths)
        EXPECT_LE(width, 50.0f);
    EXPECT_EQ(wrapped.glyphs.size(), 10u) << "no character is lost";
}

TEST_F(TextLayoutTest, KeepsOneLineWhenWrappingIsOff) {
    TextStyle style;
    style.wrap = false;
    // The box is only 10 wide, far too narrow for the text, so more lines would appear if wrapping
    // were still on.
    EXPECT_EQ(layout("a long line of text", {10, 10}, style).lineWidths.size(), 1u);
}

TEST_F(TextLayoutTest, HonoursExplicitLineBreaks) {
    EXPECT_EQ(layout("one\ntwo\nthree", {1000, 1000}).lineWidths.size(), 3u);
}

TEST_F(TextLayoutTest, BoldRunsUseTheWiderBoldFace) {
    float plain = layout("Paragon", {1000, 100}).lineWidths.at(0);
    float strong = layout("<b>Paragon</b>", {1000, 100}).lineWidths.at(0);
    EXPECT_GT(strong, plain);
    EXPECT_TRUE(layout("<b>P</b>", {1000, 100}).glyphs.at(0).bold);
}

struct AlignCase {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    float expectedLeft;  // as a share of the free width
    float expectedTop;   // as a share of the free height
};

// Takes the fonts and layout() from the fixture and adds the parameter through the interface
// class, as TestWithParam would bring in a second ::testing::Test base.
class TextAlignTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheBlockInTheBox) {
    TextStyle style;
    style.pixelSize = 24;
    style.horizontal = GetParam().horizontal;
    style.vertical = GetParam().vertical;
    const glm::vec2 box{400, 200};
    TextLayout placed = layout("Hi", box, style);
    // Alignment shares out the space that the text leaves: none of it goes before the text for
    // left and top, half for the centre, all for right and bottom.
    float freeWidth = box.x - placed.lineWidths.at(0);
    float freeHeight = box.y - placed.height;
    LineMetrics metrics = regular.lineMetrics(24);
    EXPECT_NEAR(placed.glyphs.at(0).pen.x, freeWidth * GetParam().expectedLeft, 0.01f);
    // The pen sits on the baseline, so the ascender is taken off to get the top of the line.
    EXPECT_NEAR(placed.glyphs.at(0).pen.y - metrics.ascender, freeHeight * GetParam().expectedTop,
                0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignTest,
    ::testing::Values(AlignCase{HorizontalAlign::left, VerticalAlign::top, 0.0f, 0.0f},
                      AlignCase{HorizontalAlign::centre, VerticalAlign::middle, 0.5f, 0.5f},
                      AlignCase{HorizontalAlign::right, VerticalAlign::bottom, 1.0f, 1.0f}));

TEST(FontFace, NamesAMissingFile) {
    try {
        FontFace missing("/nonexistent/Font.ttf");
        FAIL() << "a missing font loaded";
    } catch (const std::runtime_error& error) {
        // The message must contain the path. An exception that is not a std::runtime_error would
        // miss this handler and fail the test.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/Font.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace app
