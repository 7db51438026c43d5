/*
 * Draws short texts into a UI draw list and checks the vertices and batches recorded there, from
 * ordinary sizes to a huge one and to text that cannot be seen.
 */
#include "app/text/text_renderer.h"

#include <gtest/gtest.h>

#include "gl_test_context.h"

namespace app {
namespace {

class TextRendererTest : public testing::GlTestContext {
  protected:
    // GoogleTest calls this after the fixture's members are constructed, so the TextRenderer below
    // exists before window() is called here.
    void SetUp() override { window(); }
    TextRenderer text{kDejaVuSansPath, kDejaVuSansBoldPath};
    UiDrawList out;
};

TEST_F(TextRendererTest, DrawsOneTexturedQuadPerVisibleGlyph) {
    TextStyle style;
    style.pixelSize = 20;
    text.draw(out, "<b>Hi</b> there", {{0, 0}, {400, 50}}, style);
    EXPECT_EQ(out.vertices().size(), 7u * 6u) << "7 letters; the space draws nothing";
    ASSERT_FALSE(out.batches().empty());
    EXPECT_NE(out.batches().front().texture, 0u) << "sampled from the glyph atlas";
}

TEST_F(TextRendererTest, HugeTextIsEnlargedFromBoundedGlyphImages) {
    TextStyle style;
    style.pixelSize = 2000;
    text.draw(out, "W", {{0, 0}, {4000, 4000}}, style);
    ASSERT_EQ(out.vertices().size(), 6u);
    // Relies on the quad's vertex order: the first and third vertices must lie on its upper and
    // lower edges.
    float height = out.vertices()[2].position.y - out.vertices()[0].position.y;
    EXPECT_GT(height, 1000.0f) << "drawn at its size";
}

TEST_F(TextRendererTest, InvisibleOrSizelessTextDrawsNothing) {
    TextStyle clear;
    clear.colour.a = 0.0f;
    text.draw(out, "ghost", {{0, 0}, {100, 20}}, clear);
    TextStyle tiny;
    tiny.pixelSize = 0;
    text.draw(out, "dot", {{0, 0}, {100, 20}}, tiny);
    EXPECT_TRUE(out.vertices().empty());
}

}  // namespace
}  // namespace app
