/*
 * Hands made-up argument lists to parseCommandLine and checks which side of the returned variant
 * comes back. An AppOptions means the program may start with those settings; an int is an exit
 * code that ends it at once, 0 after help and 2 after a usage error. The good cases check
 * defaults, explicit values and the settings that one option implies for another. The table of bad
 * cases covers malformed values as well as options that are fine alone but refused together.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Takes the list by value so that the program name can be put in front without touching the
// caller's copy; the parser expects its options from index 1 on. The array has no closing null
// pointer, so the parser has to stop by the count.
std::variant<AppOptions, int> parse(std::vector<const char*> args) {
    args.insert(args.begin(), "prismfall");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, DefaultsOpenAWindowAtTheMainMenu) {
    auto parsed = parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_FALSE(o.headless);
    // These three are optionals, so "not given" stays distinct from a given 0.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.level.has_value());
    EXPECT_EQ(o.windowSize, glm::ivec2(1280, 720));
}

TEST(CommandLine, ReadsEveryOption) {
    auto parsed =
        parse({"--headless", "--frames", "600", "--seed", "42", "--backend",
               "https://backend.example", "--setting", "audio.volume=0.5", "--setting",
               "backend.title_id=x=y", "--size", "1600x900", "--no-vsync", "--level", "7"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.backendUrl, "https://backend.example");
    // An assertion that ends the test here, since the next lines index both entries. The repeated
    // --setting adds to the list in the order given instead of replacing the earlier one.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0], std::make_pair(std::string("audio.volume"), std::string("0.5")));
    EXPECT_EQ(o.settings[1].second, "x=y") << "only the first = splits";
    EXPECT_EQ(o.windowSize, glm::ivec2(1600, 900));
    EXPECT_TRUE(o.noVsync);
    EXPECT_EQ(o.level, 7);
}

TEST(CommandLine, TheBotPlaysHeadlessUnlessAskedForAWindow) {
    // A run count of 0 is accepted here, while -1 is among the refused cases below. No --headless
    // is passed: --bot alone has to turn it on.
    auto parsed = parse({"--bot", "--runs", "0", "--minutes", "30", "--seed", "4",
                         "--start-difficulty", "6", "--report", "out", "--record", "r.jsonl"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const AppOptions& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.bot);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.runs, 0);
    EXPECT_EQ(o.minutes, 30.0);
    EXPECT_EQ(o.seed, 4u);
    EXPECT_EQ(o.startDifficulty, 6);
    EXPECT_EQ(o.reportFolder, "out");
    EXPECT_EQ(o.recordFile, "r.jsonl");

    // --window undoes the headless mode that --bot implies, and without --runs the bot plays a
    // single run.
    auto windowed = parse({"--bot", "--window"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(windowed));
    EXPECT_FALSE(std::get<AppOptions>(windowed).headless);
    EXPECT_EQ(std::get<AppOptions>(windowed).runs, 1);

    // --replay implies headless too, and it makes --report valid, which is refused when neither a
    // bot nor a replay is asked for.
    auto replay = parse({"--replay", "r.jsonl", "--report", "again"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(replay));
    EXPECT_TRUE(std::get<AppOptions>(replay).headless);
    EXPECT_EQ(std::get<AppOptions>(replay).replayFile, "r.jsonl");
}

struct BadCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<const char*> args;
};

class BadCommandLineTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, StopsWithAUsageError) {
    auto parsed = parse(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), 2);
}

// A value may fail by its form or by its range: "1280" has no height and "800x600px" has text
// after it, while "10x10" reads well but is too small. The later rows mostly pair options that
// exclude each other or leave out the one they depend on.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCommandLineTest,
    ::testing::Values(BadCase{"zero_frames", {"--frames", "0"}},
                      BadCase{"frames_not_a_number", {"--frames", "many"}},
                      BadCase{"size_without_x", {"--size", "1280"}},
                      BadCase{"size_too_small", {"--size", "10x10"}},
                      BadCase{"size_trailing_garbage", {"--size", "800x600px"}},
                      BadCase{"setting_without_value", {"--setting", "audio.volume"}},
                      BadCase{"setting_without_key", {"--setting", "=1"}},
                      BadCase{"screenshot_when_headless", {"--headless", "--screenshot", "a.png"}},
                      BadCase{"screen_tour_when_headless", {"--headless", "--screen-tour", "d"}},
                      BadCase{"screen_tour_and_level", {"--screen-tour", "d", "--level", "3"}},
                      BadCase{"negative_level", {"--level", "-1"}},
                      BadCase{"level_and_arena", {"--level", "3", "--arena"}},
                      BadCase{"unknown_option", {"--godmode"}},
                      BadCase{"runs_without_bot", {"--runs", "3"}},
                      BadCase{"record_without_bot", {"--record", "r.jsonl"}},
                      BadCase{"report_without_bot", {"--report", "out"}},
                      BadCase{"bot_and_level", {"--bot", "--level", "3"}},
                      BadCase{"record_in_a_window", {"--bot", "--window", "--record", "r"}},
                      BadCase{"replay_and_bot", {"--replay", "r", "--bot"}},
                      BadCase{"replay_with_its_own_seed", {"--replay", "r", "--seed", "2"}},
                      BadCase{"negative_runs", {"--bot", "--runs", "-1"}},
                      BadCase{"no_minutes", {"--bot", "--minutes", "0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpEndsTheProgramWithoutError) {
    // The capture is ended before the first assertion, because a failing ASSERT returns from the
    // test and would leave standard output redirected for the tests after it.
    testing::internal::CaptureStdout();
    auto parsed = parse({"--help"});
    std::string help = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), 0);
    EXPECT_NE(help.find("--headless"), std::string::npos);
    EXPECT_NE(help.find("F11"), std::string::npos);
}

}  // namespace
}  // namespace app
