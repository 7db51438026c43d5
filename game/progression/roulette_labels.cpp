/*
 * Copies the titles of the roulette's current perks into the labels on each update, and moves the
 * frame when a slot is chosen.
 */
#include "game/progression/roulette_labels.h"

#include "engine/ui/text.h"
#include "game/progression/upgrade_set.h"

namespace game {

void rouletteLabels::choose(int32_t index) {
    // An index that matches no slot, such as -1, hides every frame.
    for (int32_t slot = 0; slot < upgrade::slotCount; ++slot) {
        if (const auto& frame = frames[static_cast<size_t>(slot)]) frame->setActive(slot == index);
    }
}

void rouletteLabels::update() {
    if (!roulette) return;
    for (size_t slot = 0; slot < names.size(); ++slot) {
        const auto& perk = roulette->upgradeSlots[slot];
        if (names[slot]) names[slot]->setText(perk ? perk->title : "");
    }
}

}  // namespace game
