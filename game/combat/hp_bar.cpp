/*
 * Publishes a health slider in gameManager's player or enemy slot, through which movement shows
 * and hides the bars, and sets the magazine bar's range, value and element colour.
 */
#include "game/combat/hp_bar.h"

#include <stdexcept>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"

namespace game {

void HPBar::awake() {
    auto* slider = &object().requiredComponent<engine::ui::Slider>("HPBar", "a Slider");
    if (isEnemySlider) {
        gameManager::enemyHPSlider = slider;
    } else {
        gameManager::playerHPSlider = slider;
    }
}

void HPBar::MagazineProgress(float curValue, float minValue, float maxValue, int32_t color) {
    // The negative test comes first, so the cast to size_t sees only zero or more; with four
    // colours, both -1 and 4 throw.
    if (color < 0 || static_cast<size_t>(color) >= elementalColors.size()) {
        throw std::out_of_range("magazine bar colour " + std::to_string(color) + " of '" +
                                object().name() + "' is not one of its " +
                                std::to_string(elementalColors.size()) + " element colours");
    }
    engine::ui::Slider* bar = magazineBar.get();
    // The bar is optional, but a bad colour index has already thrown by here.
    if (!bar) return;
    bar->setMaxValue(maxValue);
    bar->setMinValue(minValue);
    bar->setValue(curValue);
    if (engine::ui::Image* fill = bar->fillImage.get())
        fill->color = elementalColors[static_cast<size_t>(color)];
}

}  // namespace game
