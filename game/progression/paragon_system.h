#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

class statsDisplay;

// The main menu's paragon screen: the four lasting stat levels (health, damage, armor, burn
// resistance) with the base stat each gives, and a confirmation that buys the next level with
// money through its server function. The bought level shows once a profile refresh brings it.
class paragonSystem : public engine::Behaviour {
  public:
    // Switched on (opening the store) when the money is short.
    engine::Ref<engine::ui::Toggle> storeToggle;
    // The protocol screen whose stats panel follows every redraw; may be empty.
    engine::Ref<statsDisplay> ProtocolManager;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::Object> confirmWindow;
    engine::Ref<engine::ui::Text> healthLevel;
    engine::Ref<engine::ui::Text> damageLevel;
    engine::Ref<engine::ui::Text> armorLevel;
    engine::Ref<engine::ui::Text> elementalArmorLevel;
    engine::Ref<engine::ui::Text> healthDescription;
    engine::Ref<engine::ui::Text> damageDescription;
    engine::Ref<engine::ui::Text> armorDescription;
    engine::Ref<engine::ui::Text> elementalDescription;
    // Tells the player why the backend refused a purchase; cleared by the next confirmation.
    engine::Ref<engine::ui::Text> refusalText;
    // The confirmation's price and upgrade (0 health, 1 damage, 2 armor, 3 burn resistance).
    int32_t price = 0;
    int32_t index = 0;

    void onEnable() override;
    void onDisable() override;

    // Redraws the four levels and base stats, then the protocol screen's stats.
    void populateStats();

    // Open the confirmation for one upgrade.
    void upgradeHealth();
    void upgradeDamage();
    void upgradeArmor();
    void upgradeElementalArmor();

    // The money the next level of each upgrade costs.
    int32_t getHealthPrice() const;
    int32_t getDamagePrice() const;
    int32_t getArmorPrice() const;
    int32_t getDOTArmorPrice() const;

    // The confirmation's buy control: opens the store when the money is short; otherwise buys
    // the next level, once: while a purchase waits for the backend a second one sends nothing.
    void Upgrade();

    bool purchasePending() const { return purchasePending_; }

  private:
    void openConfirmation(int32_t upgrade);
    void purchaseEnded(const std::string& refusal);

    engine::ListenerHandle refreshed_;
    bool purchasePending_ = false;
};

}  // namespace game
