/*
 * Checks the table that links SDL key codes to game actions, in both directions: actionsOf looks
 * up by key, keysOf by action. Its text form has one "action = key, key" line per action and is
 * laid over the defaults when parsed. The tests take that text from strings and from a file that
 * is created when missing, and check that errors name their source and line.
 */
#include "app/input/key_bindings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

TEST(KeyBindings, DefaultsMatchTheControlsOfTheGame) {
    KeyBindings bindings = KeyBindings::defaults();
    struct Expectation {
        SDL_Keycode key;
        Action action;
    };
    for (auto [key, action] :
         {Expectation{SDLK_w, Action::up}, Expectation{SDLK_UP, Action::up},
          Expectation{SDLK_a, Action::left}, Expectation{SDLK_s, Action::down},
          Expectation{SDLK_d, Action::right}, Expectation{SDLK_SPACE, Action::fire1},
          Expectation{SDLK_j, Action::fire1}, Expectation{SDLK_q, Action::fire2},
          Expectation{SDLK_k, Action::fire2}, Expectation{SDLK_ESCAPE, Action::back},
          Expectation{SDLK_RETURN, Action::submit}, Expectation{SDLK_KP_0, Action::keypad0},
          Expectation{SDLK_KP_1, Action::keypad1}, Expectation{SDLK_F11, Action::fullscreen},
          Expectation{SDLK_F3, Action::overlay}}) {
        // Compares the whole list, so a key that also triggered a second action would fail.
        EXPECT_EQ(bindings.actionsOf(key), std::vector<Action>{action}) << SDL_GetKeyName(key);
    }
}

TEST(KeyBindings, SerialisedDefaultsParseBackToTheSame) {
    KeyBindings original = KeyBindings::defaults();
    KeyBindings parsed = KeyBindings::parse(original.serialise(), "round trip");
    // Goes through the actions by number, which needs their values to run from 0 without gaps up
    // to kActionCount.
    for (int i = 0; i < kActionCount; ++i) {
        auto action = static_cast<Action>(i);
        EXPECT_EQ(parsed.keysOf(action), original.keysOf(action)) << actionName(action);
    }
}

TEST(KeyBindings, ListedActionsReplaceTheirDefaultsAndOthersKeepThem) {
    // Comments and blank lines are skipped, and a key name may contain a space. An empty list
    // leaves fire2 without keys, whereas up, which is not mentioned, keeps its defaults.
    KeyBindings b = KeyBindings::parse("# mine\nfire1 = F, Left Shift\n\nfire2 =\n", "test");
    EXPECT_EQ(b.keysOf(Action::fire1), (std::vector<SDL_Keycode>{SDLK_f, SDLK_LSHIFT}));
    EXPECT_TRUE(b.keysOf(Action::fire2).empty());
    EXPECT_EQ(b.keysOf(Action::up), KeyBindings::defaults().keysOf(Action::up));
}

struct BadBindingCase {
    const char* name;
    const char* text;
    const char* mentions;
};

class BadKeyBindingsTest : public ::testing::TestWithParam<BadBindingCase> {};

TEST_P(BadKeyBindingsTest, NamesTheSourceLineAndTheProblem) {
    try {
        KeyBindings::parse(GetParam().text, "bindings.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const std::runtime_error& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("bindings.txt line 2"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

// A repeated action is an error, not a merge. The gap between two commas counts as a key with an
// empty name, hence the '' in the message.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadKeyBindingsTest,
    ::testing::Values(BadBindingCase{"unknown_action", "up = W\njump = Space\n", "'jump'"},
                      BadBindingCase{"unknown_key", "up = W\nfire1 = Spacebar\n", "'Spacebar'"},
                      BadBindingCase{"no_equals", "up = W\nfire1 Space\n", "expected"},
                      BadBindingCase{"twice", "up = W\nup = Up\n", "second time"},
                      BadBindingCase{"empty_key", "up = W\nfire1 = Space,,J\n", "'' is not"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBindings, LoadOrCreateWritesTheDefaultsForAMissingFileAndReadsEditsBack) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("prismfall-bindings-" + std::to_string(::getpid()));
    // Clears what an earlier run may have left, so that loadOrCreate has to create the folder as
    // well as the file.
    std::filesystem::remove_all(folder);
    auto file = folder / "key-bindings.txt";
    KeyBindings created = KeyBindings::loadOrCreate(file);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(created.keysOf(Action::fire1), KeyBindings::defaults().keysOf(Action::fire1));
    {
        std::ofstream edit(file, std::ios::app);
        edit << "# edited\n";
    }
    // Opening without append empties the file first, and the temporary stream closes at the end of
    // the statement, so the new line is on disk before it is read back.
    std::ofstream(file) << "fire1 = X\n";
    EXPECT_EQ(KeyBindings::loadOrCreate(file).keysOf(Action::fire1),
              std::vector<SDL_Keycode>{SDLK_x});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
