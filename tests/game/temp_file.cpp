#include "tests/game/temp_file.h"

#include <unistd.h>

#include <system_error>

namespace game::testing {

namespace {

// Without it every run left a dozen files per test in the temporary directory.
class RemoveProcessTempFolder : public ::testing::Environment {
  public:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(processTempFolder(), ignored);
    }
};

[[maybe_unused]] const auto* const removal =
    ::testing::AddGlobalTestEnvironment(new RemoveProcessTempFolder);

}  // namespace

std::filesystem::path processTempFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::path(::testing::TempDir()) /
                    ("prismfall-game-tests-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace game::testing
