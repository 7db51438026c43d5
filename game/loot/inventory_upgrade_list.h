#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

struct UpgradeData;
struct upgradeSet;

// One perk entry of the in-run inventory's perk list. Each time it is enabled it counts the
// flags of its perk that the player owns now (on the sheet or on the weapon of the flag's
// kind) and hides itself when there are none. Its toggle shows the perk's text.
class inventoryUpgradeList : public engine::Behaviour {
  public:
    // The perk asset this entry stands for.
    std::shared_ptr<const UpgradeData> data;
    // Shows the perk's icon.
    engine::Ref<engine::ui::Image> img;
    // The perk record taken from `data`.
    std::shared_ptr<const upgradeSet> upgradeNames;
    // The screen's shared description label and this entry's own text.
    engine::Ref<engine::ui::Text> description;
    std::string displayText;
    // How many of the perk's flags the player has now.
    int32_t score = 0;

    // Takes the perk record and icon and runs calculate(). Throws std::invalid_argument naming
    // the object when `data` is not set.
    void onEnable() override;
    void calculate();
    // Bound to the entry's toggle: shows displayText when switched on.
    void displayInfo(bool isOn);
};

}  // namespace game
