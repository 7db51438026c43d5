#pragma once

#include <array>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "game/progression/upgrade.h"

namespace engine::ui {
class Text;
}

namespace game {

// What the roulette's slots say beside their icons: each slot's perk name under it, kept up
// to date while the roulette spins, and a frame around the slot the player chose last.
class rouletteLabels : public engine::Behaviour {
  public:
    engine::Ref<upgrade> roulette;
    std::array<engine::Ref<engine::ui::Text>, upgrade::slotCount> names;
    std::array<engine::Ref<engine::Object>, upgrade::slotCount> frames;

    // Frames slot `index` alone.
    void choose(int32_t index);

    void update() override;
};

}  // namespace game
