/*
 * Tests the preferences file through its whole life: created on the first save, read back by a new
 * object, set aside when unreadable, and left alone when saving fails. Every test works in its own
 * temporary folder, and most build a second Prefs on the same path, because only that shows what
 * really reached the disk.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run in parallel apart. The folder is also
        // cleared first, in case an earlier run ended before its TearDown.
        folder_ = fs::temp_directory_path() /
                  ("prismfall-prefs-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        // The "nested" folder is not created here, so a first save has to create it.
        file_ = folder_ / "nested" / "prefs.json";
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& text) {
        fs::create_directories(file_.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a Prefs opens it.
        std::ofstream(file_) << text;
    }
    // Matches by prefix, as the rest of the name is not fixed. The parent folder must exist,
    // otherwise the iterator throws.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PrefsFile, RoundTripsIntegersAndStringsThroughSave) {
    {
        Prefs prefs(file_);  // missing file: empty store
        EXPECT_FALSE(prefs.has("HighFPS"));
        prefs.setInt("HighFPS", 1);
        // The smallest 32-bit integer, written as a subtraction because 2147483648 alone does not
        // fit an int.
        prefs.setInt("Negative", -2147483647 - 1);
        prefs.setString("PLAYFAB_USER_EMAIL", "ana@example.org");
        // Quotes and line breaks must be escaped in JSON to survive the trip.
        prefs.setString("Quote", "a \"quoted\"\nline");
        prefs.setInt("Gone", 5);
        EXPECT_TRUE(prefs.remove("Gone"));
        EXPECT_FALSE(prefs.remove("Gone"));
        ASSERT_TRUE(prefs.save());
    }
    Prefs again(file_);
    EXPECT_EQ(again.getInt("HighFPS"), 1);
    EXPECT_EQ(again.getInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(again.getString("PLAYFAB_USER_EMAIL"), "ana@example.org");
    EXPECT_EQ(again.getString("Quote"), "a \"quoted\"\nline");
    EXPECT_FALSE(again.has("Gone"));
    // Defaults for absent keys and for values of the other kind.
    EXPECT_EQ(again.getInt("Missing", 7), 7);
    EXPECT_EQ(again.getString("Missing", "x"), "x");
    // A value of the other kind is not converted: asking for it gives the caller's default, as if
    // the key were absent.
    EXPECT_EQ(again.getInt("PLAYFAB_USER_EMAIL", 3), 3);
    EXPECT_EQ(again.getString("HighFPS", "none"), "none");
    // No temporary file stays behind.
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.json");
    }
}

TEST_F(PrefsFile, CorruptFilesGiveAnEmptyStoreAndAreKeptAside) {
    // One bad value spoils the whole file. For example, 3000000000 is valid JSON but exceeds the
    // largest 32-bit integer, 2147483647.
    const std::string corrupt[] = {
        "{\"HighFPS\": 1",           // truncated
        "[1, 2]",                    // not an object
        "{\"HighFPS\": 1.5}",        // not an integer
        "{\"Big\": 3000000000}",     // out of 32 bits
        "{\"Nested\": {\"a\": 1}}",  // neither string nor integer
        "",                          // empty
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text);
        // Clears the file set aside in the previous round, so that the count below is exactly one.
        fs::remove_all(folder_);
        write(text);
        Prefs prefs(file_);
        EXPECT_FALSE(prefs.has("HighFPS"));
        // The constructor alone has already moved the file away; no save was needed.
        EXPECT_FALSE(fs::exists(file_));
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        std::ifstream kept(aside.front());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
        // The store still works and a save writes a fresh, valid file.
        prefs.setInt("HighFPS", 0);
        ASSERT_TRUE(prefs.save());
        // The default of 9 tells a stored 0 from a missing value.
        EXPECT_EQ(Prefs(file_).getInt("HighFPS", 9), 0);
    }
}

TEST_F(PrefsFile, FailedSaveReportsFalseAndLeavesNoTemporaryFile) {
    // The file's place is taken by a folder: the final rename fails.
    fs::create_directories(file_ / "occupied");
    Prefs blocked(file_);
    blocked.setInt("HighFPS", 1);
    EXPECT_FALSE(blocked.save());
    // The folder was neither replaced nor set aside as a corrupt file, and the loop below would
    // also notice a renamed one.
    EXPECT_TRUE(fs::is_directory(file_));
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.json");
    }
    // The folder's place is taken by a file: nothing can be written.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "nested") << "a file";
    // With a plain file as its parent, the path cannot exist or be created. Constructing must
    // still work, and only the save reports the failure.
    Prefs unwritable(file_);
    unwritable.setInt("HighFPS", 1);
    EXPECT_FALSE(unwritable.save());
}

}  // namespace
}  // namespace engine
