#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

// A health-bar slider: publishes itself in the registry as the player's or the enemy's bar,
// and carries the magazine bar that shows the shots left or the recharge.
class HPBar : public engine::Behaviour {
  public:
    bool isEnemySlider = false;
    // Colours by element index.
    std::vector<engine::Vec4> elementalColors;
    // Labels of the enemy bar.
    engine::Ref<engine::ui::Text> enemyName;
    engine::Ref<engine::ui::Text> enemyDescription;
    // Slider whose fill shows the magazine or the recharge.
    engine::Ref<engine::ui::Slider> magazineBar;

    // Publishes the slider of this object; throws std::logic_error naming the object when it
    // has none.
    void awake() override;

    // Sets the magazine bar's maximum, minimum and value in that order and paints its fill with
    // elementalColors[color]; throws std::out_of_range naming a colour index that has no colour.
    void MagazineProgress(float curValue, float minValue, float maxValue, int32_t color);
};

}  // namespace game
