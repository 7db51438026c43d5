/*
 * Checks loading of the clip catalogue from JSON, first with the game's own file and then with
 * broken ones. The broken texts are written one at a time to the fixture's temporary file, and
 * each load must fail with a message that lets a person find and mend the fault.
 */
#include "engine/audio/clip_catalog.h"

#include "temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

using ClipCatalogFile = engine::testing::TempFileTest;

TEST_F(ClipCatalogFile, TheGamesCatalogueLoads) {
    // The assets directory comes from a macro that the build must define as a string.
    const fs::path shipped = fs::path(PRISMFALL_ASSETS_DIR) / "audio/clips.json";
    const ClipCatalog catalog = ClipCatalog::load(shipped);
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_NE(catalog.find("ui_click"), nullptr);
    EXPECT_EQ(catalog.find("ui_click")->kind, "click");
    for (int variant = 0; variant < 6; ++variant) {
        EXPECT_NE(catalog.find("shot_primary_" + std::to_string(variant)), nullptr) << variant;
        EXPECT_NE(catalog.find("shot_secondary_" + std::to_string(variant)), nullptr) << variant;
    }
}

TEST_F(ClipCatalogFile, BadFilesAreRefusedNamingTheFileAndTheFault) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text has a single fault, going from broken syntax through a wrong top level to bad
    // fields. A missing "seconds" and one of the wrong type get different messages, zero is not a
    // valid length, and a repeated name is refused even when its kind differs.
    const Case cases[] = {
        {"{\"clips\": [", "not valid JSON"},
        {"[]", "\"clips\" array"},
        {R"({"clips": [{"name": "a", "kind": "shot"}]})", "clip 0 has no \"seconds\""},
        {R"({"clips": [{"name": "a", "seconds": "long", "kind": "shot"}]})",
         "a number \"seconds\""},
        {R"({"clips": [{"name": "a", "seconds": 0, "kind": "shot"}]})",
         "\"a\" needs a positive length"},
        {R"({"clips": [{"name": "a", "seconds": 1, "kind": "moo"}]})", "unknown kind \"moo\""},
        {R"({"clips": [{"name": "a", "seconds": 1, "kind": "shot"}, {"name": "a", "seconds": 1, "kind": "hit"}]})",
         "\"a\" is listed twice"},
    };
    for (const Case& c : cases) {
        write(c.text);
        try {
            (void)ClipCatalog::load(file_);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.text << ": " << message;
        }
    }
    EXPECT_THROW((void)ClipCatalog::load(file_.string() + ".missing"), std::runtime_error);
}

}  // namespace
}  // namespace engine
