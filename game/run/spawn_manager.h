#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {
class Template;
}

namespace game {

struct mapSpec;
class MapBlock;
class targeting;

// The level generator, one per level scene: creates the player, assembles the level from map
// blocks for the current difficulty, places the player at the start and releases the enemies
// block by block. Every block after the first is one wave, started when the player enters the
// trigger of the block before it; the way on stays closed while the current wave still has
// enemies alive or to come.
class spawnManager : public engine::Behaviour {
  public:
    // Spawns of one wave are more than this many seconds apart.
    static constexpr float spawnInterval = 0.75f;
    // The player is created and placed this high above its point.
    static constexpr float playerLift = 0.25f;

    // The current level's generator, for the triggers and the exit beacon.
    static inline engine::Ref<spawnManager> SpawnManager;

    // Designer values.
    std::shared_ptr<mapSpec> MapData;
    std::shared_ptr<const engine::Template> playerObj;
    // The player steered by the tutorial pilot, used below difficulty 1.
    std::shared_ptr<const engine::Template> playerAIObj;

    // Enemies of the level not yet spawned; the exit opens only at 0.
    int32_t totalEnemies = 0;
    // The current wave's templates and limit of living enemies.
    std::vector<std::shared_ptr<const engine::Template>> enemySets;
    int32_t maxOnScene = 0;
    // The start block's start location.
    engine::Ref<engine::Object> startLoc;
    // The player's targeting, whose allEnemies lists the living enemies.
    engine::Ref<targeting> tar;
    // The placed blocks in order; the index of a block is its wave number.
    std::vector<engine::Ref<MapBlock>> blocks;
    int32_t currentWave = 0;
    // Enemies of the current wave still to spawn.
    int32_t enemyCount = 0;
    // Seconds since the last spawn.
    float spawnCounter = 0.0f;
    engine::Ref<engine::Object> player;

    // Publishes itself, creates the player and builds the level for the current difficulty.
    // Throws std::invalid_argument naming the object and what is missing when the map data,
    // the player template or the player's targeting or firing is missing, and whatever
    // generateMap throws.
    void awake() override;
    void update() override;

    // Builds the level of map data entry `mapDataIndex` and moves the player to its start.
    // Throws std::out_of_range when there is no entry, std::invalid_argument naming the entry,
    // the block and the field when the entry or a drawn block cannot be played, and what the
    // navigation build throws.
    void generateMap(int32_t mapDataIndex);
    // Starts the next block's wave and refills the player's magazines. Throws std::logic_error
    // when the current wave is the end block's: no wave follows it.
    void nextWave();
    // Spawns one enemy of the current wave at a random spawn point of its block.
    void reSpawnEnemy();

  private:
    // Enemies in the player's list of living enemies.
    size_t livingEnemies() const;
    MapBlock& placeBlock(const std::shared_ptr<const engine::Template>& tile, engine::Vec3 at,
                         int32_t mapDataIndex, size_t wave);

    // The map data entry the level was built from; its pools are the waves.
    int32_t levelEntry_ = 0;
};

}  // namespace game
