/*
 * Checks the triangles that draw an image inside a rectangle, whole or partly filled. A table of
 * fills runs through imageTriangles on one fixed rectangle, and each result is judged by its total
 * area, the part of the rectangle it stays in and its texture coordinates, not by its exact
 * triangles. How the shape is cut up may therefore change freely. Separate tests look at the
 * corners of a radial fill and at fitSquare. Here y grows downward, so the bottom edge is the one
 * at 150.
 */
#include "app/ui/image_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

using engine::ui::FillMethod;
using engine::ui::FillOrigin;
using engine::ui::ImageType;

const PixelRect kRect{{100, 50}, {300, 150}};  // 200 x 100, centre (200, 100)

// Adds up half the absolute cross product of each triangle, so winding plays no part. Triangles
// that overlap count twice, which makes the total too large if a fill covers some spot more than
// once.
float area(const std::vector<UiVertex>& triangles) {
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        glm::vec2 a = triangles[i].position, b = triangles[i + 1].position,
                  c = triangles[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

struct FillCase {
    const char* name;
    ImageFill fill;
    float share;  // of the rectangle's area
    // Every vertex lies in this part of the rectangle.
    PixelRect within;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, CoversTheFilledShareFromItsOrigin) {
    std::vector<UiVertex> triangles = imageTriangles(kRect, GetParam().fill, glm::vec4(1.0f));
    ASSERT_EQ(triangles.size() % 3, 0u);
    // The area alone would accept a fill on the wrong side, and the bounds alone one that is too
    // small; together they fix where the fill lies.
    EXPECT_NEAR(area(triangles), 200.0f * 100.0f * GetParam().share, 0.5f);
    const PixelRect& within = GetParam().within;
    for (const UiVertex& v : triangles) {
        EXPECT_GE(v.position.x, within.min.x - 1e-3f);
        EXPECT_LE(v.position.x, within.max.x + 1e-3f);
        EXPECT_GE(v.position.y, within.min.y - 1e-3f);
        EXPECT_LE(v.position.y, within.max.y + 1e-3f);
        // The texture maps over the whole rectangle whatever part shows.
        EXPECT_NEAR(v.uv.x, (v.position.x - 100.0f) / 200.0f, 1e-5f);
        // Texture coordinates follow from the position in the whole rectangle: a vertex at x = 200
        // has u = 0.5 however much is filled. Stretching the texture over the filled part would
        // fail here.
        EXPECT_NEAR(v.uv.y, (v.position.y - 50.0f) / 100.0f, 1e-5f);
    }
}

// The values are listed in the order of ImageFill's fields, so reordering those would break this
// helper and the simple case written out below.
ImageFill filled(FillMethod method, FillOrigin origin, float amount, bool clockwise = true) {
    return {ImageType::Filled, method, origin, clockwise, amount};
}

// Radial fills turn about the centre {200, 100}. A quarter clockwise from the top covers the upper
// right, 100 x 50 = 5000 of 20000, a share of 0.25. The amounts used are whole quarter turns
// because those cover equal areas even in an oblong rectangle. The empty case has an area of 0,
// whether it gives no triangles or flat ones.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"simple", {}, 1.0f, kRect},
        FillCase{"simple_ignores_amount",
                 {ImageType::Simple, FillMethod::Horizontal, FillOrigin::Left, true, 0.2f},
                 1.0f,
                 kRect},
        FillCase{"horizontal_from_left",
                 filled(FillMethod::Horizontal, FillOrigin::Left, 0.5f),
                 0.5f,
                 {{100, 50}, {200, 150}}},
        FillCase{"horizontal_from_right",
                 filled(FillMethod::Horizontal, FillOrigin::Right, 0.25f),
                 0.25f,
                 {{250, 50}, {300, 150}}},
        FillCase{"vertical_from_bottom",
                 filled(FillMethod::Vertical, FillOrigin::Bottom, 0.25f),
                 0.25f,
                 {{100, 125}, {300, 150}}},
        FillCase{"vertical_from_top",
                 filled(FillMethod::Vertical, FillOrigin::Top, 0.5f),
                 0.5f,
                 {{100, 50}, {300, 100}}},
        FillCase{"radial_quarter_clockwise_from_top",
                 filled(FillMethod::Radial360, FillOrigin::Top, 0.25f),
                 0.25f,
                 {{200, 50}, {300, 100}}},
        FillCase{"radial_half_counter_clockwise_from_top",
                 filled(FillMethod::Radial360, FillOrigin::Top, 0.5f, false),
                 0.5f,
                 {{100, 50}, {200, 150}}},
        FillCase{"radial_half_clockwise_from_left",
                 filled(FillMethod::Radial360, FillOrigin::Left, 0.5f),
                 0.5f,
                 {{100, 50}, {300, 100}}},
        FillCase{"radial_full", filled(FillMethod::Radial360, FillOrigin::Bottom, 1.0f), 1.0f,
                 kRect},
        FillCase{"empty", filled(FillMethod::Radial360, FillOrigin::Top, 0.0f), 0.0f, kRect}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageGeometry, ARadialFillPassesThroughTheCornersItSweepsOver) {
    // Three quarters clockwise from the top: the top right, bottom right and bottom left
    // corners are in, the top left one is not.
    std::vector<UiVertex> triangles = imageTriangles(
        kRect, filled(FillMethod::Radial360, FillOrigin::Top, 0.75f), glm::vec4(1.0f));
    // Looks for a vertex within a thousandth of the corner on both axes. Without a vertex there,
    // the outline would cut straight across a corner that the fill has swept past.
    auto has = [&](glm::vec2 corner) {
        for (const UiVertex& v : triangles) {
            if (std::abs(v.position.x - corner.x) < 1e-3f &&
                std::abs(v.position.y - corner.y) < 1e-3f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has({300, 50}));
    EXPECT_TRUE(has({300, 150}));
    EXPECT_TRUE(has({100, 150}));
    EXPECT_FALSE(has({100, 50}));
}

// The shorter side, 100, sets the size; the 100 left over in width is split evenly, so x runs from
// 150 to 250 and y keeps its full range.
TEST(ImageGeometry, FitSquareCentresTheLargestSquare) {
    PixelRect square = fitSquare(kRect);
    EXPECT_EQ(square.min, glm::vec2(150, 50));
    EXPECT_EQ(square.max, glm::vec2(250, 150));
}

}  // namespace
}  // namespace app
