/*
 * Checks the table that maps layer names to indices and the masks built from them. Layers are
 * defined at run time on top of built-in ones, and the table is shared by the whole process, so
 * the fixture resets it after each test.
 */
#include "engine/physics/layers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Layers : public ::testing::Test {
  protected:
    // Without this, names such as "Enemy" would stay taken for whichever test runs next.
    void TearDown() override { resetLayerNames(); }
};

TEST_F(Layers, BuiltInNamesAndDefinedOnesMapBothWays) {
    EXPECT_EQ(layerIndex("Default"), kDefaultLayer);
    EXPECT_EQ(layerName(kIgnoreRaycastLayer), "Ignore Raycast");
    defineLayer(9, "Enemy");
    defineLayer(10, "Player");
    EXPECT_EQ(layerIndex("Enemy"), 9);
    EXPECT_EQ(layerMask({"Default", "Player"}), (1u << 0) | (1u << 10));
    EXPECT_FALSE(kDefaultRaycastLayers & layerBit(kIgnoreRaycastLayer));
    EXPECT_TRUE(inMask(9, kDefaultRaycastLayers));
    // A mask has 32 bits, so index 40 must simply be outside it; shifting by that much would be
    // undefined.
    EXPECT_FALSE(inMask(40, kAllLayers));
    resetLayerNames();
    EXPECT_THROW(layerIndex("Enemy"), std::invalid_argument);
}

TEST_F(Layers, RefusesBadNamesAndIndices) {
    defineLayer(9, "Enemy");
    EXPECT_THROW(defineLayer(10, "Enemy"), std::invalid_argument);  // taken
    EXPECT_THROW(defineLayer(0, "Ground"), std::invalid_argument);  // built in
    EXPECT_THROW(defineLayer(32, "Sky"), std::invalid_argument);
    EXPECT_THROW(defineLayer(11, ""), std::invalid_argument);
    // Looking up a bad index throws out_of_range, while defining a bad layer throws
    // invalid_argument. Neither type derives from the other, so the tests tell them apart.
    EXPECT_THROW(layerBit(-1), std::out_of_range);
    EXPECT_THROW(layerName(32), std::out_of_range);
    try {
        layerMask({"Default", "Enemies"});
        FAIL() << "an unknown layer name was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'Enemies'"), std::string::npos) << e.what();
    }
    defineLayer(9, "Foe");  // renaming a layer is fine
    EXPECT_EQ(layerIndex("Foe"), 9);
}

}  // namespace
}  // namespace engine
