/*
 * Loads block designs from JSON and checks both outcomes. The shipped file must give blocks with
 * the parts their role needs, and a table of broken files must each raise a ContentError that
 * names the file and the field at fault. The broken bodies are pieced together from shared valid
 * fragments, with the word EXIT standing for the exit settings until the loop swaps them in, so
 * that each case spells out little more than its own mistake.
 */
#include "game/content/map_block_designs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/content/content_file.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(MapBlockDesignsTest, ShippedBlocksReadWithEveryPartOfABlock) {
    const mapBlockDesigns designs = mapBlockDesigns::load(mapBlockDesigns::defaultFile());
    const mapBlockDesigns::block* start = designs.find("start_hangar");
    ASSERT_NE(start, nullptr);
    // The parts of a block are optional, and which ones are present marks its role: a start block
    // has a start location and an exitPos but no exit, an end block has the exit and no trigger.
    // An unknown name gives null instead of throwing.
    EXPECT_TRUE(start->startLocation && start->exitPos && start->trigger && start->blocker);
    EXPECT_FALSE(start->exit);
    const mapBlockDesigns::block* end = designs.find("end_vault");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->exit);
    EXPECT_FALSE(end->trigger);
    EXPECT_EQ(designs.find("no_such_block"), nullptr);
    EXPECT_FLOAT_EQ(designs.navigation.cellSize, 0.3f);
    const mapBlockDesigns::box& blocker = *start->blocker;
    // Glow has to raise the emissive colour above the base colour; comparing the red channel is
    // enough to show that it reached the box.
    EXPECT_GT(blocker.emissive.x, blocker.colour.x) << "the blocker's palette entry glows";
}

TEST(MapBlockDesignsTest, MalformedValuesNameTheFileAndField) {
    // Everything up to the blocks is valid here and ends with a comma, so a case only appends its
    // own "blocks" list. EXIT is not JSON and must be replaced before the file is written.
    const std::string head = R"({"palette": {"stone": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1,
        "glow": 0}}, "navigation": {"cellSize": 0.3, "cellHeight": 0.2, "agentRadius": 0.5,
        "agentHeight": 2, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "minRegionArea": 2},
        "exit": EXIT,)";
    const std::string exit = R"({"radius": 1.5, "height": 1, "colour": {"r": 0, "g": 1, "b": 1,
        "a": 1}, "particlesPerSecond": 40, "particleSpeed": 2, "particleLifetime": 1,
        "particleSize": 0.2})";
    // A sound box for cases whose fault lies elsewhere. It is 1 tall and centred at -0.5, so its
    // top lies at height 0.
    const std::string floor =
        R"({"center": {"x": 0, "y": -0.5, "z": 5}, "size": {"x": 10, "y": 1, "z": 10},
            "colour": "stone"})";
    // The expected text is a fragment searched for within the message, so the message may say more
    // around it.
    struct Case {
        std::string body;
        const char* expected;
    };
    // The last two cases also have an empty "blocks" list, which the first case shows to be an
    // error by itself. They therefore fix the order of the checks as well: navigation and exit
    // must be reported before the blocks are looked at.
    const Case cases[] = {
        {head + R"("blocks": []})", "field 'blocks' holds 0 entries"},
        {head + R"("blocks": [{"name": "a", "boxes": []}]})", "field 'blocks[0].boxes' holds 0"},
        {head + R"("blocks": [{"name": "a", "boxes": [{"center": {"x": 0, "y": 0, "z": 0},
            "size": {"x": 0, "y": 1, "z": 1}, "colour": "stone"}]}]})",
         "field 'blocks[0].boxes[0].size.x' is 0"},
        {head + R"("blocks": [{"name": "a", "boxes": [{"center": {"x": 0, "y": 0, "z": 0},
            "size": {"x": 1, "y": 1, "z": 1}, "colour": "gold"}]}]})",
         "field 'blocks[0].boxes[0].colour' names 'gold', which the palette does not hold"},
        {head + R"("blocks": [{"name": "a", "boxes": [)" + floor + R"(]},
            {"name": "a", "boxes": [)" +
             floor + "]}]}",
         "field 'blocks[1].name' 'a' is used by an earlier block"},
        {head + R"("blocks": [{"name": "a", "boxes": [)" + floor +
             R"(], "spawners": [{"x": 1, "y": 0}]}]})",
         "field 'blocks[0].spawners[0].z' is missing"},
        {head + R"("blocks": [{"name": "a", "boxes": [)" + floor +
             R"(], "trigger": {"center": {"x": 0, "y": 1, "z": 9}}}]})",
         "field 'blocks[0].trigger.size' is missing"},
        // A trim 0.8 below the top of a 1 m box, 0.4 tall, would hang out beneath it.
        {R"({"palette": {"stone": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1, "glow": 0, "trim": {"r": 1,
            "g": 1, "b": 1, "a": 1, "height": 0.4, "inset": 0.8}}}, "navigation": {"cellSize": 0.3,
            "cellHeight": 0.2, "agentRadius": 0.5, "agentHeight": 2, "agentMaxClimb": 0.4,
            "agentMaxSlope": 45, "minRegionArea": 2}, "exit": EXIT, "blocks": [{"name": "a",
            "boxes": [)" +
             floor + "]}]}",
         "field 'blocks[0].boxes[0].colour' 'stone' has a trim reaching below the box's bottom"},
        {R"({"palette": {}, "navigation": {"cellSize": 0, "cellHeight": 0.2, "agentRadius": 0.5,
            "agentHeight": 2, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "minRegionArea": 2},
            "exit": EXIT, "blocks": []})",
         "navigation: navigation build setting cellSize"},
        {R"({"palette": {}, "navigation": {"cellSize": 0.3, "cellHeight": 0.2, "agentRadius": 0.5,
            "agentHeight": 2, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "minRegionArea": 2},
            "exit": {"radius": 0, "height": 1}, "blocks": []})",
         "field 'exit.radius' is 0"},
    };
    for (const auto& c : cases) {
        std::string body = c.body;
        // The search is case-sensitive, so the "exit" key is left alone. The last case spells out
        // its own exit settings and has no EXIT, so its body stays as it is.
        if (const auto at = body.find("EXIT"); at != std::string::npos) body.replace(at, 4, exit);
        const auto file = testing::tempFile("blocks.json");
        // The stream is a temporary that closes at the end of this statement, so the whole body is
        // on disk before load opens the file.
        std::ofstream(file) << body;
        try {
            mapBlockDesigns::load(file);
            // Reached only when load did not throw. The failure is not fatal, so the remaining
            // cases still run; an exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted " << c.body;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
