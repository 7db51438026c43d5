/*
 * Checks how content files are loaded and read: typed values, nested objects, and the wording of
 * the errors for bad input. write puts a JSON text into a temporary file, and errorOf loads such a
 * file, applies one read and hands back the error text, which lets a table pair a faulty body with
 * the message expected for it.
 */
#include "game/content/content_file.h"

#include "tests/game/temp_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace game {
namespace {

class ContentFileTest : public ::testing::Test {
  protected:
    std::filesystem::path write(const std::string& body) {
        const auto file = testing::tempFile("menu.json");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file) << body;
        return file;
    }

    // The message of the ContentError that `read` throws on a file holding `body`.
    template <typename Read>
    std::string errorOf(const std::string& body, Read read) {
        // Loading and reading both happen inside the try, so a message may come from either.
        // Without an error the fixed text below is returned, which holds neither the file name nor
        // an expected fragment, so the case fails.
        try {
            read(loadContentFile(write(body)));
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(ContentFileTest, ReadsTypedValuesAndNestedObjects) {
    const auto root = loadContentFile(write(
        R"({"gameId": "4711", "cards": [{"startingDifficulty": 3, "cost": 1.5}],
            "flags": [true], "ladder": [0, 3, 6], "on": false})"));
    EXPECT_EQ(root.text("gameId"), "4711");
    // The second argument is the least number of entries accepted; asking for 2 from an empty list
    // is an error in the table below.
    const auto cards = root.objects("cards", 1);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].integer("startingDifficulty", 0), 3);
    EXPECT_FLOAT_EQ(cards[0].number("cost"), 1.5f);
    EXPECT_EQ(root.integers("ladder", 0, 100), (std::vector<int32_t>{0, 3, 6}));
    EXPECT_FALSE(root.boolean("on"));
    EXPECT_TRUE(root.has("flags"));
    EXPECT_FALSE(root.has("missing"));
}

TEST_F(ContentFileTest, ErrorsNameTheFileTheFieldAndTheProblem) {
    struct Case {
        const char* body;
        std::function<void(const ContentNode&)> read;
        const char* expected;
    };
    // Nested fields are named by their full path, such as cards[0].d for a field in the first
    // card. 3000000000 is a whole number but exceeds the 32-bit maximum of 2147483647, so it
    // counts as out of range and not as a wrong type.
    const Case cases[] = {
        {R"({})", [](const ContentNode& n) { n.integer("count"); }, "field 'count' is missing"},
        {R"({"count": "7"})", [](const ContentNode& n) { n.integer("count"); },
         "field 'count' must be an integer, got \"7\""},
        {R"({"count": 3000000000})", [](const ContentNode& n) { n.integer("count"); }, "outside"},
        {R"({"cards": [{"d": -1}]})",
         [](const ContentNode& n) { n.objects("cards")[0].integer("d", 0); },
         "field 'cards[0].d' is -1, outside 0-"},
        {R"({"cards": [1]})", [](const ContentNode& n) { n.objects("cards"); },
         "field 'cards[0]' must be an object"},
        {R"({"cards": []})", [](const ContentNode& n) { n.objects("cards", 2); }, "at least 2"},
        {R"({"name": ""})", [](const ContentNode& n) { n.text("name"); }, "must not be empty"},
        {R"({"ladder": [1, "x"]})", [](const ContentNode& n) { n.integers("ladder", 0, 9); },
         "field 'ladder[1]' must be an integer"},
        {R"({"a": {"b": true}})", [](const ContentNode& n) { n.object("a").number("b"); },
         "field 'a.b' must be a number"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf(c.body, c.read);
        EXPECT_NE(message.find("menu.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// A missing file, text that does not parse and valid JSON with an array at the top all raise the
// same error type.
TEST_F(ContentFileTest, UnreadableOrNonObjectFilesAreRefused) {
    EXPECT_THROW(loadContentFile("/nonexistent/menu.json"), ContentError);
    EXPECT_THROW(loadContentFile(write("{ not json")), ContentError);
    EXPECT_THROW(loadContentFile(write("[1, 2]")), ContentError);
}

}  // namespace
}  // namespace game
