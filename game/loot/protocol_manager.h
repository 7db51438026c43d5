#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "game/progression/stats_display.h"
#include "rules/protocol_rules.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

struct inventoryItemStats;

// The main menu's screen of the protocols the player owns. At every profile refresh it splits
// the synced inventory into the equipped protocols and the collection, turns the first six
// equipped ones into the stat sheet's protocol slots and shows the resulting stats; its popup
// equips, sells and upgrades a protocol through the server functions. Nothing changes locally
// before the backend answers: the list follows the backend at the next refreshes, and a
// refused call shows its message.
class protocolManager : public statsDisplay {
  public:
    engine::Ref<engine::Object> loadingScreen;
    // Protocol icons by image index; stored into protocolSprites when the screen starts.
    std::vector<std::string> protocolImages;
    engine::Ref<engine::ui::Toggle> storeToggle;
    engine::Ref<engine::ui::Text> statValue;
    engine::Ref<engine::ui::Text> statName;
    engine::Ref<engine::ui::Text> selectionDescriptionText;
    engine::Ref<engine::ui::Text> selectionName;
    engine::Ref<engine::ui::Text> upgradePriceText;
    engine::Ref<engine::ui::Text> upgradeNameText;
    engine::Ref<engine::ui::Text> upgradeLevelText;
    engine::Ref<engine::Object> popup;
    // The popup's equip and sell controls, shown only for collection protocols.
    std::vector<engine::Ref<engine::Object>> equipAndSellButton;
    std::vector<engine::Ref<engine::Object>> collectionButtons;
    // By equip slot number (1 and up); entry 0 never shows a protocol.
    std::vector<engine::Ref<engine::Object>> equippedButtons;
    std::vector<engine::Ref<engine::ui::Image>> equipWindowButtons;
    // Where a refused server call tells the player why.
    engine::Ref<engine::ui::Text> messageText;

    // The protocol in the popup: its position in the inventory list and its level.
    int32_t selectedItemID = -1;
    int32_t selectedItemLevel = 0;
    int32_t updateCount = 0;
    std::vector<std::shared_ptr<inventoryItemStats>> equippedItems;
    std::vector<std::shared_ptr<inventoryItemStats>> collectionItems;
    int32_t equipID = 0;
    int32_t inventoryID = 0;

    // The equip slots; the sheet counts the first six equipped protocols.
    static constexpr int32_t sheetSlots = rules::protocolEquipSlots;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void populateCollection();
    void populateButtons();
    void displayStats() override;
    // Opens the popup for the protocol at `loot` in the inventory list; a position outside the
    // list opens nothing.
    void displayInfo(int32_t loot, bool isViewingCollection);
    // Equips the selected protocol into `equipSlot`, naming the protocol that holds it now.
    void equipItem(int32_t equipSlot);
    void sellItem();
    void displayUpgradeInfo();
    void upgrade();

    // A call sent and not answered yet: further equip, sell and upgrade clicks send nothing.
    bool waiting() const { return waiting_; }

  private:
    // Sends nothing while another call waits; clears the message; the answer or the refusal
    // ends the wait.
    template <typename Send>
    void send(Send&& call);
    void refused(const std::string& message);

    // The record shown in the popup, kept so that a refresh moving the list does not change
    // which protocol an action names.
    std::shared_ptr<inventoryItemStats> selected_;
    engine::ListenerHandle refresh_;
    bool waiting_ = false;
};

}  // namespace game
