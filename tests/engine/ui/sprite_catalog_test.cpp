/*
 * Checks colour parsing, the sprites shipped with the game, and the messages for faulty
 * catalogues. The fault cases write a small JSON text to the test's own temporary file and load
 * it, so each passes through the same loading call as the real catalogue.
 */
#include "engine/ui/sprite_catalog.h"

#include "temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine::ui {
namespace {

namespace fs = std::filesystem;

TEST(SpriteColor, HexColoursWithAndWithoutAlpha) {
    // The hex pair 80 is 128, so it becomes 128 / 255, about 0.502; without an alpha pair the
    // colour is opaque.
    EXPECT_EQ(parseColor("#FF8000"), (Vec4{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(parseColor("#00000080"), (Vec4{0.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    // In turn: no hash, four digits, letters outside hex, seven digits, and a plus sign, which
    // common number parsers would accept.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF8000F", "#+F8000"})
        EXPECT_THROW((void)parseColor(bad), std::invalid_argument) << bad;
}

using SpriteCatalogFile = engine::testing::TempFileTest;

TEST_F(SpriteCatalogFile, TheGamesSpritesCoverTheItemIcons) {
    const SpriteCatalog catalog =
        SpriteCatalog::load(fs::path(PRISMFALL_ASSETS_DIR) / "sprites/sprites.json");
    for (int v = 0; v < 6; ++v) {
        EXPECT_NE(catalog.find("weapon_primary_" + std::to_string(v)), nullptr) << v;
        EXPECT_NE(catalog.find("weapon_secondary_" + std::to_string(v)), nullptr) << v;
    }
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(catalog.find("protocol_0"), nullptr);
    EXPECT_EQ(catalog.find("protocol_0")->shape, SpriteShape::Hexagon);
    EXPECT_NE(catalog.find("item_empty"), nullptr);
}

TEST_F(SpriteCatalogFile, FaultsNameTheSprite) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"sprites": [{"shape": "box"}]})", "sprite 0 has no text \"name\""},
        {R"({"sprites": [{"name": "a", "shape": "blob"}]})", "sprite \"a\": shape \"blob\""},
        {R"({"sprites": [{"name": "a", "color": "red"}]})", "sprite \"a\": colour \"red\""},
        {R"({"sprites": [{"name": "a", "file": "../../etc/passwd"}]})",
         "must lie beside the catalogue"},
        {R"({"sprites": [{"name": "a"}, {"name": "a"}]})", "\"a\" is listed twice"},
        {R"({"sprites": {}})", "\"sprites\" array"},
    };
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so nothing of the previous case is left.
        write(c.text);
        // The exception is caught by hand because its message is checked as well as its type.
        // Reaching ADD_FAILURE means nothing was thrown; it records that and lets the remaining
        // cases run.
        try {
            (void)SpriteCatalog::load(file_);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << "\n"
                                                                                 << e.what();
        }
    }
}

}  // namespace
}  // namespace engine::ui
