/*
 * Runs the panel from its prompt to the load of the next level. awake checks the fields and hides
 * the object; proceed starts the timed roulette or, past the last roulette level, leaves at once.
 * Every spin redraws the slots, and the last one also takes the drawn perks out of a process-wide
 * pool before the slot buttons are enabled. upgradeSlots carries the result from the draw to the
 * grant in selectSlot.
 */
#include "game/progression/upgrade.h"

#include <stdexcept>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/progression/perk_catalogue.h"
#include "game/progression/upgrade_list.h"

namespace game {
namespace {

// One shared record without flags stands for an empty slot, so selectSlot can dereference a slot
// without a null check.
const std::shared_ptr<const upgradeSet>& noPerk() {
    static const auto empty = std::make_shared<const upgradeSet>();
    return empty;
}

}  // namespace

upgrade::upgrade() {
    upgradeSlots.fill(noPerk());
}

void upgrade::requireFields() const {
    const std::string where = "upgrade on '" + object().name() + "': ";
    const auto require = [&](bool present, const char* field) {
        if (!present) throw std::invalid_argument(where + field + " is not set");
    };
    require(bool(floatingArrowUI), "floatingArrowUI");
    require(bool(description), "description");
    require(bool(upgradeConfirm), "upgradeConfirm");
    require(bool(panel), "panel");
    require(bool(prompt), "prompt");
    require(bool(promptLevelText), "promptLevelText");
    // The count must match upgradeSlots, because drawSlot uses one index for both.
    if (slotImages.size() != slotCount)
        throw std::invalid_argument(where + "slotImages holds " +
                                    std::to_string(slotImages.size()) +
                                    " entries; exactly 3 are needed");
    for (size_t i = 0; i < slotImages.size(); ++i)
        if (!slotImages[i] || !slotImages[i]->getComponent<engine::ui::Button>())
            throw std::invalid_argument(where + "slotImages[" + std::to_string(i) +
                                        "] is not an image with a button");
}

void upgrade::awake() {
    // Comes first, since the lines below and the later methods use these references without
    // testing them.
    requireFields();
    promptLevelText->setText("Level " + std::to_string(SceneSystem::runLevel + 1));
    panel->setActive(false);
    setSlotButtons(false);
    floatingArrowUI->setActive(false);
    sfx = getComponent<engine::AudioSource>();
    if (!sfx)
        throw std::invalid_argument("upgrade on '" + object().name() +
                                    "': the panel has no sound source");
    // exitBeacon::showUpgradePanel finds the object through this entry and shows it again after
    // the next line has hidden it.
    gameManager::upgradePanel = &object();
    object().setActive(false);
}

void upgrade::onDisable() {
    // A roulette stopped between spins has taken nothing from the pool, as only the last spin
    // erases.
    stopAllRoutines();
}

void upgrade::setSlotButtons(bool enabled) {
    for (const auto& image : slotImages)
        image->getComponent<engine::ui::Button>()->setEnabled(enabled);
}

void upgrade::proceed() {
    if (SceneSystem::runLevel > lastRouletteLevel) {
        gotoNextLevel();
        return;
    }
    panel->setActive(true);
    prompt->setActive(false);
    startRoutine(roulette());
}

void upgrade::notYet() {
    object().setActive(false);
    // Brings back the touch controls that exitBeacon hid when it opened the panel.
    if (gameManager::controlFreak) gameManager::controlFreak->setActive(true);
}

engine::Routine upgrade::roulette() {
    co_await engine::seconds(startDelay);
    // The waits grow from 0.01 s before the first spin to 0.20 s before the twentieth, 2.10 s in
    // sum; with the start delay the roulette lasts about 2.85 s.
    spinTime_ = spinStep;
    spinCounter_ = 0;
    co_await engine::seconds(spinTime_);
    for (;;) {
        spinTime_ += spinStep;
        sfx->play();
        // The counter holds the spins already done, so 19 marks the twentieth; this must be read
        // before the increment below.
        const bool finalSpin = spinCounter_ == spinCount - 1;
        for (int32_t slot = 0; slot < static_cast<int32_t>(slotImages.size()); ++slot)
            drawSlot(slot, finalSpin);
        ++spinCounter_;
        if (spinCounter_ >= spinCount) {
            // The buttons stay off until the last draw, so a tap cannot grant a perk that a later
            // spin would replace.
            setSlotButtons(true);
            floatingArrowUI->setActive(true);
            co_return;
        }
        co_await engine::seconds(spinTime_);
    }
}

void upgrade::drawSlot(int32_t slot, bool finalSpin) {
    // Chosen anew for each slot.
    auto& pool = gameManager::difficultyModifier > lastTutorialDifficulty
                     ? UpgradeList::allUpgrades
                     : UpgradeList::tutorialUpgrades;
    auto& image = *slotImages[static_cast<size_t>(slot)];
    auto& shown = upgradeSlots[static_cast<size_t>(slot)];
    // Tested for each slot, because the last spin shrinks the pool as it goes: with two references
    // left, slots 0 and 1 get a perk and slot 2 stays empty.
    if (pool.empty()) {
        // A pool run dry offers nothing in this slot rather than reading past its end.
        if (finalSpin)
            engine::log::warning("upgrade: the perk pool is empty; slot {} offers no perk", slot);
        image.sprite.clear();
        shown = noPerk();
        return;
    }
    const int drawn = runtime().random().range(0, static_cast<int>(pool.size()));
    // The slot takes its own shared pointer, so the perk outlives the pool entry that the erase
    // below may remove. That erase drops a single reference, so a perk added twice can still fill
    // two slots.
    shown = pool[static_cast<size_t>(drawn)];
    image.sprite = shown->sprite;
    // The final perks leave the pool at once, so the three come from different entries.
    if (finalSpin) pool.erase(static_cast<size_t>(drawn));
}

void upgrade::selectSlot(int32_t index) {
    if (index < 0 || index >= slotCount)
        throw std::out_of_range("upgrade.selectSlot: slot index " + std::to_string(index) +
                                " is not 0, 1 or 2");
    const upgradeSet& perk = *upgradeSlots[static_cast<size_t>(index)];
    // Flags are only ever set here, so choosing a second slot adds its perk to the first one's.
    for (const perkGrant& entry : perkCatalogue()) {
        if (perk.*entry.carried) entry.grant();
    }
    const std::string_view text = perkText(perk);
    // A perk without text leaves the description of the earlier choice in place.
    if (!text.empty()) description->setText(std::string(text));
    upgradeConfirm->setActive(true);
}

void upgrade::gotoNextLevel() {
    if (leaving_) return;
    leaving_ = true;
    SceneSystem::nextLevel();
}

}  // namespace game
