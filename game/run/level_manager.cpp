/*
 * Keeps the menu's cards in step with the player's profile by listening to the profile's update
 * event while enabled and recomputing every card's visibility from scratch each time.
 */
#include "game/run/level_manager.h"

#include <stdexcept>

#include "game/online/play_fab_saves.h"
#include "game/run/level_select.h"

namespace game {
namespace {

// Tutorial stages end at difficulty 5; their cards go once the ranked ladder opens.
constexpr int32_t lastTutorialDifficulty = 5;

}  // namespace

void levelManager::onEnable() {
    refreshed_ = PlayFabSaves::updateLoop.add([this] { updateData(); });
    // The profile may have been read before this menu was enabled, so the cards do not wait for
    // the next event.
    updateData();
}

void levelManager::onDisable() {
    PlayFabSaves::updateLoop.remove(refreshed_);
}

void levelManager::updateData() {
    const bool known = PlayFabSaves::statisticsRead;
    if (waitingNotice) waitingNotice->setActive(!known);
    const int32_t reached = PlayFabSaves::highestDifficulty;
    const bool rankedCosts = reached >= levelSelect::rankedCostFrom;
    for (const auto& display : resourceCostDisplay)
        if (display) display->setActive(rankedCosts);
    for (const auto& entry : card) {
        if (!entry) continue;
        const levelSelect* level = entry->getComponent<levelSelect>();
        if (level == nullptr)
            throw std::logic_error("level card \"" + entry->name() + "\" carries no levelSelect");
        entry->setActive(known && reached >= level->startingDifficulty);
        // Overrides the line above: with 11 reached, a card starting at 5 disappears while one
        // starting at 6 stays.
        if (level->startingDifficulty <= lastTutorialDifficulty && rankedCosts)
            entry->setActive(false);
    }
}

}  // namespace game
