// The main loop's own work around a profile refresh, without the network: reading and merging an
// inventory answer of a full protocol collection, redrawing the level cards, and the stat-sheet
// calculations of a run start and a level step. Each prints its cost per call.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "game/core/character_sheet.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "game/run/level_manager.h"
#include "game/run/level_select.h"

namespace {

constexpr int protocols = 60;

std::vector<std::pair<std::string, std::map<std::string, std::string>>> inventoryAnswer() {
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> items;
    for (int i = 0; i < protocols; ++i)
        items.push_back({"ITEM" + std::to_string(i),
                         {{"itemName", "Protocol " + std::to_string(i)},
                          {"itemLevel", std::to_string(i % 9 + 1)},
                          {"itemData", "0" + std::to_string(10 + i % 80) + "201000101"},
                          {"isEquipped", std::to_string(i % 7)}}});
    return items;
}

// One answer of an unchanged inventory: every item read, then merged into the list in place.
void InventoryAnswerUnchanged(benchmark::State& state) {
    const auto answer = inventoryAnswer();
    game::PlayFabInventory::reset();
    for (auto _ : state) {
        std::vector<std::shared_ptr<game::inventoryItemStats>> records;
        records.reserve(answer.size());
        for (const auto& [id, data] : answer)
            records.push_back(game::PlayFabInventory::readItem(id, data));
        game::PlayFabInventory::merge(records);
        benchmark::DoNotOptimize(game::PlayFabInventory::item.data());
    }
    state.SetItemsProcessed(state.iterations() * protocols);
}
BENCHMARK(InventoryAnswerUnchanged);

// The refresh notification with the level cards of the menu listening.
void LevelCardsRedraw(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();
    auto& manager = scene.createObject("levels").addComponent<game::levelManager>();
    for (int32_t difficulty : {0, 3, 6, 11, 16, 21}) {
        engine::Object& card = scene.createObject("card");
        card.addComponent<game::levelSelect>().startingDifficulty = difficulty;
        manager.card.emplace_back(card);
    }
    manager.resourceCostDisplay.emplace_back(scene.createObject("cost"));
    game::PlayFabSaves::playerData["HighestDifficulty"] = 12;
    for (auto _ : state)
        game::PlayFabSaves::getData();
    game::PlayFabSaves::reset();
}
BENCHMARK(LevelCardsRedraw);

void StatSheetRunStart(benchmark::State& state) {
    game::characterSheet::reset();
    for (auto _ : state)
        game::characterSheet::calculateStats(true);
}
BENCHMARK(StatSheetRunStart);

void StatSheetNextLevel(benchmark::State& state) {
    game::characterSheet::reset();
    game::characterSheet::calculateStats(true);
    for (auto _ : state)
        game::characterSheet::calculateStats(false);
}
BENCHMARK(StatSheetNextLevel);

}  // namespace

BENCHMARK_MAIN();
