/*
 * Turns the game manager's current values into name and value texts, one pair per field in a fixed
 * order. Every call reads the fields again and keeps nothing between calls, so the rows are a
 * snapshot that does not follow later changes. One helper looks inside an entry for its name, the
 * other only tests whether it is set.
 */
#include "app/overlay/registry_rows.h"

#include "game/core/game_manager.h"

namespace app {
namespace {

constexpr const char* kNone = "(none)";

// The entry is tested before it is dereferenced, so an empty one gives "(none)".
std::string describe(const engine::Ref<engine::Object>& entry) {
    return entry ? entry->name() : kNone;
}

// Component entries whose types the app need not know: only whether they are set.
template <typename T>
std::string describePresence(const engine::Ref<T>& entry) {
    return entry ? "set" : kNone;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> registryRows() {
    using game::gameManager;
    return {
        {"difficultyModifier", std::to_string(gameManager::difficultyModifier)},
        {"playerReference", describe(gameManager::playerReference)},
        {"nearestEnemy", describe(gameManager::nearestEnemy)},
        {"cineController", describePresence(gameManager::cineController)},
        {"playerHPSlider", describePresence(gameManager::playerHPSlider)},
        {"enemyHPSlider", describePresence(gameManager::enemyHPSlider)},
        {"lootWindow", describePresence(gameManager::lootWindow)},
        {"protocolWindow", describePresence(gameManager::protocolWindow)},
        {"upgradePanel", describe(gameManager::upgradePanel)},
        {"gameOverWindow", describe(gameManager::gameOverWindow)},
        {"controlFreak", describe(gameManager::controlFreak)},
        {"CFAttackButton", describe(gameManager::CFAttackButton)},
        {"CFSwapButton", describe(gameManager::CFSwapButton)},
    };
}

}  // namespace app
