#pragma once

#include <cstdint>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Slider;
}

namespace game {

class LootWindow;
class playerCamera;
class protocolWindow;

// The registry through which the level scene's behaviours find each other. Each object
// publishes itself here when it is created; nothing clears the entries, so an entry points to
// the object that set it last and reads empty once that object is gone.
struct gameManager {
    // The difficulty of the level being played.
    static inline int32_t difficultyModifier = 0;
    static inline engine::Ref<engine::Object> playerReference;
    static inline engine::Ref<engine::Object> nearestEnemy;
    static inline engine::Ref<game::playerCamera> cineController;
    static inline engine::Ref<engine::ui::Slider> playerHPSlider;
    static inline engine::Ref<engine::ui::Slider> enemyHPSlider;
    static inline engine::Ref<game::LootWindow> lootWindow;
    static inline engine::Ref<game::protocolWindow> protocolWindow;
    static inline engine::Ref<engine::Object> upgradePanel;
    static inline engine::Ref<engine::Object> gameOverWindow;
    // The root object of the touch controls.
    static inline engine::Ref<engine::Object> controlFreak;
    static inline engine::Ref<engine::Object> CFAttackButton;
    static inline engine::Ref<engine::Object> CFSwapButton;

    // Set the bar's maximum to maxValue, then its value to value; nothing while no bar is set.
    static void updatePlayerHealthBar(int32_t value, int32_t maxValue);
    static void updateEnemyHealthBar(int32_t value, int32_t maxValue);

    // Empties every entry and sets difficultyModifier to 0, for tests.
    static void reset();
};

}  // namespace game
