#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/progression/upgrade_set.h"

namespace engine {
class AudioSource;
class Object;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The upgrade panel between two levels. A prompt names the coming level and offers to go on or
// to stay; going on spins a roulette of three perk slots twenty times, the last spin drawing
// each slot's perk out of its pool; the player then takes one or more slots and confirms, which
// loads the next level. From run level 10 on there is no roulette.
class upgrade : public engine::Behaviour {
  public:
    static constexpr int32_t slotCount = 3;
    static constexpr int32_t spinCount = 20;
    // From this run level on going on skips the roulette.
    static constexpr int32_t lastRouletteLevel = 9;
    // Seconds before the first spin; each later spin waits 0.01 s longer than the one before.
    static constexpr float startDelay = 0.75f;
    static constexpr float spinStep = 0.01f;
    // Above this difficulty the roulette draws from the full pool.
    static constexpr int32_t lastTutorialDifficulty = 5;

    // Hint arrow, shown when the roulette has stopped.
    engine::Ref<engine::Object> floatingArrowUI;
    // The perk now in each slot; a slot that has drawn nothing holds a perk with no flag.
    std::array<std::shared_ptr<const upgradeSet>, slotCount> upgradeSlots;
    // One image per slot, each with a button that calls selectSlot with the slot's index.
    std::vector<engine::Ref<engine::ui::Image>> slotImages;
    // The panel's own sound source, fetched when the panel is created; played once per spin.
    engine::Ref<engine::AudioSource> sfx;
    // The text of the perk just taken.
    engine::Ref<engine::ui::Text> description;
    // The confirm control, shown once a slot has been chosen.
    engine::Ref<engine::Object> upgradeConfirm;
    // The roulette area holding the slots.
    engine::Ref<engine::Object> panel;
    // The prompt area with the level label and the two choices.
    engine::Ref<engine::Object> prompt;
    engine::Ref<engine::ui::Text> promptLevelText;

    upgrade();

    // Sets the panel up, publishes it as gameManager.upgradePanel and hides it. Throws
    // std::invalid_argument naming the object and the field when a field is missing, there are
    // not exactly three slot images, a slot has no button or the object has no sound source.
    void awake() override;
    // Stops a running roulette where it is.
    void onDisable() override;

    // The prompt's choice to go on now.
    void proceed();
    // The prompt's choice to stay in the level for now.
    void notYet();
    // The timed spin, started by proceed.
    engine::Routine roulette();
    // Grants the perk of slot `index`. Throws std::out_of_range naming the index when it is not
    // 0, 1 or 2.
    void selectSlot(int32_t index);
    // Loads the next level; once per panel, so a second tap cannot skip a level.
    void gotoNextLevel();

    float spinTime() const { return spinTime_; }
    int32_t spinCounter() const { return spinCounter_; }

  private:
    void requireFields() const;
    void setSlotButtons(bool enabled);
    void drawSlot(int32_t slot, bool finalSpin);

    float spinTime_ = 0.0f;
    int32_t spinCounter_ = 0;
    bool leaving_ = false;
};

}  // namespace game
