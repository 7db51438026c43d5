#pragma once
// A level scene with the generator on shipped map blocks, the shipped player and enemy
// stand-ins that join the player's living list when they start, as enemies do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/template.h"
#include "game/combat/targeting.h"
#include "game/content/map_block_templates.h"
#include "game/content/player_template.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/run/map_block.h"
#include "game/run/map_spec.h"
#include "game/run/spawn_manager.h"
#include "tests/game/combat/player_fixture.h"

namespace game::testing {

// Stands in for an enemy: registers as living when it starts; kill() removes it as a death does.
class enemyStandIn : public engine::Behaviour {
  public:
    void start() override {
        if (!gameManager::playerReference) return;
        gameManager::playerReference->getComponent<targeting>()->allEnemies.push_back(&object());
    }
    void kill() {
        auto& living = gameManager::playerReference->getComponent<targeting>()->allEnemies;
        std::erase(living, engine::Ref<engine::Object>(&object()));
        scene().destroy(object());
    }
};

class LevelFixture : public PlayerFixture {
  protected:
    static constexpr int kLevelScene = 2;
    static constexpr int kMenuScene = 1;

    LevelFixture() : blocks(mapBlockDesigns::load(mapBlockDesigns::defaultFile())) {
        spec = std::make_shared<mapSpec>();
        runtime.registerScene(kMenuScene, [](engine::Scene&) {});
        runtime.registerScene(kLevelScene, [this](engine::Scene& scene) {
            if (sceneExtras) sceneExtras(scene);
            auto& made = scene.createObject("generator").addComponent<spawnManager>();
            made.MapData = spec;
            made.playerObj = playerObj;
            made.playerAIObj = pilotObj;
        });
        SceneSystem::reset();
        SceneSystem::useRuntime(&runtime);
        runtime.random().reseed(11);
    }
    ~LevelFixture() override { SceneSystem::reset(); }

    // An entry on the shipped blocks: a start, middle blocks and an end, one pool per block.
    void useLevel(int32_t difficulty, std::vector<enemyPool> pools) {
        if (spec->data.size() <= static_cast<size_t>(difficulty))
            spec->data.resize(static_cast<size_t>(difficulty) + 1);
        mapData& entry = spec->data[static_cast<size_t>(difficulty)];
        entry.tiles = {{blocks.find("start_hangar")},
                       {blocks.find("mid_pillars")},
                       {blocks.find("end_reactor")}};
        entry.set = std::move(pools);
    }

    // Loads the level scene at `difficulty` and steps its first frame.
    spawnManager& enterLevel(int32_t difficulty) {
        gameManager::difficultyModifier = difficulty;
        runtime.loadScene(kLevelScene);
        step();
        return *spawnManager::SpawnManager;
    }

    std::vector<enemyStandIn*> living() {
        std::vector<enemyStandIn*> found;
        for (const auto& enemy : generator().tar->allEnemies)
            if (enemy) found.push_back(enemy->getComponent<enemyStandIn>());
        return found;
    }
    void killAll() {
        for (enemyStandIn* enemy : living())
            enemy->kill();
    }
    spawnManager& generator() { return *spawnManager::SpawnManager; }
    MapBlock& block(int32_t wave) { return *generator().blocks[static_cast<size_t>(wave)]; }

    mapBlockTemplates blocks;
    std::shared_ptr<mapSpec> spec;
    // Built into the level scene before the generator, when set.
    std::function<void(engine::Scene&)> sceneExtras;
    std::shared_ptr<const engine::Template> enemy = std::make_shared<const engine::Template>(
        "stand-in", [](engine::Object& root) { root.addComponent<enemyStandIn>(); });
    // The shipped player, held without owning it (it lives for the process).
    std::shared_ptr<const engine::Template> playerObj{std::shared_ptr<void>(),
                                                      &playerTemplate::shipped().recipe()};
    // The pilot's player: the shipped one under its own name.
    std::shared_ptr<const engine::Template> pilotObj = std::make_shared<const engine::Template>(
        "pilot", [](engine::Object& root) { playerTemplate::shipped().recipe().build(root); });
};

}  // namespace game::testing
