/*
 * Checks the mapping from element indices to names and from a weapon kind and variant to its
 * element. Elements 0 to 2 belong to primary weapons and 3 to 5 to secondary ones, and the type
 * text is built from the same mapping. Indices outside the range throw and are not wrapped or
 * clamped.
 */
#include "game/core/element.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

TEST(ElementTest, NamesFollowTheElementIndex) {
    const char* expected[] = {"Blue", "Red", "Green", "Cyan", "Orange", "Purple"};
    for (int32_t i = 0; i < element::count; ++i)
        EXPECT_EQ(element::name(i), expected[i]);
}

TEST(ElementTest, VariantIndexGivesTheWeaponKindsElementAndTypeText) {
    struct Case {
        int32_t kind, variant, element;
        const char* text;
    };
    // The cases fit the variant modulo 3, plus 3 for secondaries: primary variant 4 gives 1, Red,
    // and secondary variant 5 gives 3 + 2 = 5, Purple.
    const Case cases[] = {
        {element::primaryKind, 0, 0, "Element Type: Blue"},
        {element::primaryKind, 2, 2, "Element Type: Green"},
        {element::primaryKind, 4, 1, "Element Type: Red"},
        {element::secondaryKind, 0, 3, "Element Type: Cyan"},
        {element::secondaryKind, 3, 3, "Element Type: Cyan"},
        {element::secondaryKind, 5, 5, "Element Type: Purple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.variant));
        EXPECT_EQ(element::ofVariant(c.kind, c.variant), c.element);
        EXPECT_EQ(element::typeText(c.kind, c.variant), c.text);
    }
}

TEST(ElementTest, OutOfRangeIndicesAreRefusedWithTheValue) {
    // 6 is the first index past the last name, Purple at 5.
    EXPECT_THROW(element::name(6), std::out_of_range);
    EXPECT_THROW(element::name(-1), std::out_of_range);
    EXPECT_THROW(element::ofVariant(2, 0), std::out_of_range);
    try {
        element::ofVariant(element::primaryKind, 7);
        FAIL() << "variant 7 accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("muzzleFlashIndex 7"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
