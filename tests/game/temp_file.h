#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/scene/runtime.h"

namespace game::testing {

// A path in the temporary folder that belongs to the running test alone (ctest runs tests in
// parallel processes); any file left there by an earlier run is removed.
inline std::filesystem::path tempFile(const std::string& suffix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                             std::to_string(::getpid()) + "." + suffix;
    auto path = std::filesystem::path(::testing::TempDir()) / name;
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
