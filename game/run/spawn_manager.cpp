/*
 * Builds a level as a chain of blocks and then runs its waves. awake() creates the player first
 * and generateMap() places the blocks, each at the exit of the one before, and moves the player to
 * the start. From then on currentWave links everything: it indexes both the placed blocks and the
 * pools of the map data entry. update() spawns for that wave and opens or shuts its block, while
 * nextWave() moves the index on and loads the next pool.
 */
#include "game/run/spawn_manager.h"

#include <span>
#include <stdexcept>
#include <string>

#include "engine/navigation/nav_surface.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/run/map_block.h"
#include "game/run/map_spec.h"

namespace game {
namespace {

using templateRef = std::shared_ptr<const engine::Template>;

const engine::Vec3 kLift{0.0f, spawnManager::playerLift, 0.0f};

// Does not return, so callers can use the checked pointer right after the call. A message reads,
// for example, "map data entry 2: block 'Hall' placed for wave 1 has no ExitPos".
[[noreturn]] void refuseBlock(int32_t mapDataIndex, size_t wave, const engine::Object& block,
                              const std::string& problem) {
    throw std::invalid_argument("map data entry " + std::to_string(mapDataIndex) + ": block '" +
                                block.name() + "' placed for wave " + std::to_string(wave) + " " +
                                problem);
}

}  // namespace

void spawnManager::awake() {
    SpawnManager = this;
    const std::string where = "spawnManager on '" + object().name() + "': ";
    if (!MapData) throw std::invalid_argument(where + "MapData is missing");
    const bool piloted = gameManager::difficultyModifier < 1;
    const templateRef& chosen = piloted ? playerAIObj : playerObj;
    const char* field = piloted ? "playerAIObj" : "playerObj";
    if (!chosen) throw std::invalid_argument(where + field + " is missing");
    // No block stands yet, so the player starts near the origin; generateMap() moves it, and
    // therefore needs it to exist.
    engine::Object& made = scene().instantiate(*chosen, kLift, engine::kIdentity);
    player = &made;
    tar = made.getComponent<targeting>();
    if (!tar)
        throw std::invalid_argument(where + field + " '" + chosen->name() +
                                    "' makes a player without targeting");
    if (!made.getComponent<shooting>())
        throw std::invalid_argument(where + field + " '" + chosen->name() +
                                    "' makes a player without shooting");
    generateMap(gameManager::difficultyModifier);
}

MapBlock& spawnManager::placeBlock(const templateRef& tile, engine::Vec3 at, int32_t mapDataIndex,
                                   size_t wave) {
    engine::Object& made = scene().instantiate(*tile, at, engine::kIdentity);
    auto* block = made.getComponent<MapBlock>();
    if (!block) refuseBlock(mapDataIndex, wave, made, "has no MapBlock");
    const auto& pool = MapData->entryFor(mapDataIndex).set[wave];
    // Wave 0 is exempt because nextWave() raises currentWave to 1 before it loads a pool, so the
    // start block's spawners are not drawn from. Later blocks need at least one, or reSpawnEnemy()
    // would pick from an empty list.
    if (wave > 0 && pool.enemyCount > 0 && block->spawners.empty())
        refuseBlock(mapDataIndex, wave, made,
                    "has no spawners for its " + std::to_string(pool.enemyCount) + " enemies");
    blocks.push_back(block);
    return *block;
}

void spawnManager::generateMap(int32_t mapDataIndex) {
    const mapData& entry = MapData->entryFor(mapDataIndex);
    entry.checkPlayable(mapDataIndex);
    // Kept so that nextWave() reads the pools of the entry the blocks were built from, even if the
    // difficulty changes meanwhile.
    levelEntry_ = mapDataIndex;
    engine::Random& random = runtime().random();
    auto draw = [&random](const std::vector<templateRef>& tiles) -> const templateRef& {
        return random.pick(std::span<const templateRef>(tiles));
    };
    const size_t n = entry.set.size();

    MapBlock& start =
        placeBlock(draw(entry.tiles.startingTiles), engine::Vec3{0.0f}, mapDataIndex, 0);
    if (!start.startLocation) refuseBlock(mapDataIndex, 0, start.object(), "has no startLocation");
    startLoc = start.startLocation;
    engine::Ref<engine::Object> exit = start.ExitPos;
    totalEnemies = entry.set[0].enemyCount;
    // One block per pool: with n = 4 the start block is wave 0, k = 0 and 1 place the middle
    // blocks for waves 1 and 2, and the end block is wave 3.
    for (size_t k = 0; k + 2 < n; ++k) {
        if (!exit) refuseBlock(mapDataIndex, k, blocks.back()->object(), "has no ExitPos");
        MapBlock& middle = placeBlock(draw(entry.tiles.midTiles), exit->transform().position(),
                                      mapDataIndex, k + 1);
        exit = middle.ExitPos;
        totalEnemies += entry.set[k + 1].enemyCount;
    }
    if (!exit) refuseBlock(mapDataIndex, n - 2, blocks.back()->object(), "has no ExitPos");
    MapBlock& end =
        placeBlock(draw(entry.tiles.endTiles), exit->transform().position(), mapDataIndex, n - 1);
    auto* surface = end.getComponent<engine::NavSurface>();
    if (!surface) refuseBlock(mapDataIndex, n - 1, end.object(), "has no navigation surface");
    // Built once the last block stands, since the level is not complete before that.
    surface->buildNavMesh();
    totalEnemies += entry.set[n - 1].enemyCount;
    player->transform().setPosition(startLoc->transform().position() + kLift);
}

size_t spawnManager::livingEnemies() const {
    return tar ? tar->allEnemies.size() : 0;
}

void spawnManager::update() {
    // A generator whose level could not be built has reported why; it has nothing to run.
    if (blocks.empty()) return;
    spawnCounter += runtime().time().deltaTime();
    bool spawned = false;
    // A negative limit is raised to 0 before the cast; as an unsigned number -1 would become huge
    // and lift the limit.
    if (livingEnemies() < static_cast<size_t>(std::max(maxOnScene, 0)) &&
        spawnCounter > spawnInterval && enemyCount >= 1) {
        // This lowers enemyCount: for the last enemy it goes from 1 to 0 while the living list may
        // still be empty, so only the spawned flag keeps the way shut this frame.
        reSpawnEnemy();
        spawned = true;
    }
    // An enemy spawned this frame joins the living list when it starts, next frame; and a wave
    // with enemies still to come keeps the way closed, or entering the trigger between two
    // spawns would leave the rest unspawned and the exit shut for good.
    const bool waveRunning = livingEnemies() > 0 || enemyCount > 0 || spawned;
    MapBlock& current = *blocks[static_cast<size_t>(currentWave)];
    if (current.trigger) current.trigger->setActive(!waveRunning);
    if (current.blocker) current.blocker->setActive(waveRunning);
}

// Relies on update() for the limit, the interval and enemyCount being at least 1. Resetting
// spawnCounter is what spaces the spawns.
void spawnManager::reSpawnEnemy() {
    totalEnemies -= 1;
    enemyCount -= 1;
    spawnCounter = 0.0f;
    engine::Random& random = runtime().random();
    const templateRef& enemy = random.pick(std::span<const templateRef>(enemySets));
    const MapBlock& block = *blocks[static_cast<size_t>(currentWave)];
    const engine::Ref<engine::Object>& point =
        random.pick(std::span<const engine::Ref<engine::Object>>(block.spawners));
    scene().instantiate(*enemy, point->transform().position(), engine::kIdentity);
}

void spawnManager::nextWave() {
    // With 4 blocks, wave 2 may still advance to 3, but wave 3 throws before anything has changed.
    if (static_cast<size_t>(currentWave) + 1 >= blocks.size())
        throw std::logic_error("spawnManager: wave " + std::to_string(currentWave) +
                               " is the end block's; no wave follows it");
    MapBlock& finished = *blocks[static_cast<size_t>(currentWave)];
    // update() handles just the current block, so the finished one gets its final state here: no
    // trigger that could start another wave, and an open way.
    if (finished.trigger) scene().destroy(*finished.trigger);
    if (finished.blocker) finished.blocker->setActive(false);
    currentWave += 1;
    const enemyPool& pool = MapData->entryFor(levelEntry_).set[static_cast<size_t>(currentWave)];
    enemySets = pool.enemySets;
    maxOnScene = pool.maxOnScene;
    // spawnCounter is not reset, so the first enemy can come on the next update if the last spawn
    // is more than spawnInterval ago.
    enemyCount = pool.enemyCount;
    if (player) {
        if (auto* firing = player->getComponent<shooting>()) firing->reloadAllWeapons();
    }
}

}  // namespace game
