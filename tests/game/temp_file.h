#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/runtime.h"

namespace game::testing {

// This test process's own folder in the temporary directory; it is removed, with everything the
// tests put in it, when the process's tests end.
std::filesystem::path processTempFolder();

// A path that belongs to the running test alone (ctest runs tests in parallel processes).
inline std::filesystem::path tempFile(const std::string& suffix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        std::string(test->test_suite_name()) + "." + test->name() + "." + suffix;
    auto path = processTempFolder() / name;
    std::filesystem::remove_all(path);
    return path;
}

// Runtime settings whose stored preferences belong to the running test alone.
inline engine::RuntimeSettings isolatedRuntime() {
    engine::RuntimeSettings settings;
    settings.prefsFile = tempFile("prefs.json");
    return settings;
}

}  // namespace game::testing
