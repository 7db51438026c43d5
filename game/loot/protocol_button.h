#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class protocolManager;

// A button of the protocol manager, in the collection grid or on an equip slot: it shows one
// protocol (icon, level, the new-protocol badge) and opens its detail popup when pressed.
class protocolButton : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<protocolManager> pManager;
    // The SlotIdentifier of the protocol shown; empty for a slot button that never showed one.
    std::string itemID;
    // The new-protocol badge.
    engine::Ref<engine::Object> Badge;

    void selectCollectionsItem();
    void selectEquippedItems();

    // The position of the first protocol of the inventory whose SlotIdentifier is
    // `identifier`, or -1.
    static int32_t findItem(std::string_view identifier);
};

}  // namespace game
