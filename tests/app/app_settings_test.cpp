/*
 * Checks where a setting's value comes from and which volumes are accepted. Values passed to the
 * constructor beat environment variables, and a key found in neither has no value. volume() turns
 * the text into a float or throws an error that names the key and the text.
 */
#include "app/app_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app {
namespace {

// The environment belongs to the whole process, so both variables are removed again at the end.
TEST(AppSettings, TheCommandLineWinsOverTheEnvironment) {
    ::setenv("PRISMFALL_BACKEND_TITLE_ID", "from-environment", 1);
    ::setenv("PRISMFALL_BACKEND_URL", "http://env", 1);
    // The key is given twice and the later value must win; backend.title_id is left to the
    // environment.
    AppSettings settings({{"backend.url", "http://first"}, {"backend.url", "http://last"}});
    EXPECT_EQ(settings.get("backend.url"), "http://last");
    EXPECT_EQ(settings.get("backend.title_id"), "from-environment");
    EXPECT_EQ(settings.get("facebook.app_id"), std::nullopt);
    ::unsetenv("PRISMFALL_BACKEND_TITLE_ID");
    ::unsetenv("PRISMFALL_BACKEND_URL");
}

TEST(AppSettings, NamesEnvironmentVariablesAfterTheKey) {
    EXPECT_EQ(AppSettings::environmentName("backend.request_timeout_ms"),
              "PRISMFALL_BACKEND_REQUEST_TIMEOUT_MS");
}

struct VolumeCase {
    const char* text;
    float expected;  // negative: refused
};

class VolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTest, IsANumberFromZeroToOne) {
    AppSettings settings(
        std::vector<std::pair<std::string, std::string>>{{"audio.volume", GetParam().text}});
    if (GetParam().expected < 0.0f) {
        try {
            settings.volume();
            FAIL() << GetParam().text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("audio.volume"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(GetParam().text), std::string::npos);
        }
    } else {
        EXPECT_FLOAT_EQ(settings.volume(), GetParam().expected);
    }
}

// The bounds 0 and 1 are themselves allowed. "0.5x" catches a parser that stops at the first bad
// character, and "nan" a check that only asks for below 0 or above 1, since NaN compares false
// with both.
INSTANTIATE_TEST_SUITE_P(Values, VolumeTest,
                         ::testing::Values(VolumeCase{"0", 0.0f}, VolumeCase{"0.25", 0.25f},
                                           VolumeCase{"1", 1.0f}, VolumeCase{"1.5", -1.0f},
                                           VolumeCase{"-0.1", -1.0f}, VolumeCase{"loud", -1.0f},
                                           VolumeCase{"0.5x", -1.0f}, VolumeCase{"nan", -1.0f}));

TEST(AppSettings, VolumeDefaultsWhenUnset) {
    EXPECT_FLOAT_EQ(AppSettings().volume(), 0.8f);
}

}  // namespace
}  // namespace app
