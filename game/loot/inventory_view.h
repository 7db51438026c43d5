#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace game {

class LootWindow;

// The in-run inventory screen's equipment cards: every frame, also while the game is paused,
// it draws the sheet's three module slots and two weapon slots into the card widgets that the
// loot window holds (icon, rarity tint, stat or weapon lines, name).
class inventoryView : public engine::Behaviour {
  public:
    engine::Ref<LootWindow> lootWindow;

    void update() override;
};

}  // namespace game
