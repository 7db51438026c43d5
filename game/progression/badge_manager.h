#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

class paragonSystem;

// The main menu's notification badges, set after every profile refresh: new protocols in the
// inventory, and each paragon upgrade the money can buy.
class BadgeManager : public engine::Behaviour {
  public:
    // Asked for the paragon prices.
    engine::Ref<paragonSystem> paragon;
    engine::Ref<engine::Object> invetoryNavBarBadge;
    engine::Ref<engine::Object> paragonNavBarBadge;
    engine::Ref<engine::Object> healthParagonBadge;
    engine::Ref<engine::Object> damageParagonBadge;
    engine::Ref<engine::Object> armorParagonBadge;
    engine::Ref<engine::Object> dotArmorParagonBadge;

    void onEnable() override;
    void onDisable() override;

    void badgeCheck();

  private:
    engine::ListenerHandle refreshed_;
};

}  // namespace game
