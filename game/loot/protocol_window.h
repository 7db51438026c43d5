#pragma once

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

struct inventoryItemStats;

// The window a touched protocol drop opens: the protocol's name, icon and stat lines at the
// current difficulty, and one confirm control that takes the drop and grants the protocol to
// the player's inventory on the backend.
class protocolWindow : public engine::Behaviour {
  public:
    std::shared_ptr<inventoryItemStats> stats;
    engine::Ref<engine::ui::Text> itemName;
    engine::Ref<engine::ui::Text> foundItemDescription;
    engine::Ref<engine::ui::Image> foundItemImage;
    // The drop being looked at.
    engine::Ref<engine::Object> lootObj;

    // Publishes itself as gameManager.protocolWindow and hides its object. Throws
    // std::invalid_argument naming the object when a label or the image is missing.
    void awake() override;
    void displayInfo(std::shared_ptr<inventoryItemStats> info, engine::Object& obj);
    // Takes the drop, closes and sends "grantItem" (not equipped); once per drop. A refusal
    // is shown as the status message: the protocol is lost.
    void ok();
};

}  // namespace game
