#include "game/content/protocol_screen.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/loot_data.h"
#include "game/content/menu_widgets.h"
#include "game/loot/protocol_button.h"
#include "game/loot/protocol_manager.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

const Vec4 panelColour{0.08f, 0.10f, 0.16f, 0.98f};
const Vec4 popupColour{0.12f, 0.15f, 0.24f, 1.0f};
const Vec4 badgeColour{1.0f, 0.3f, 0.3f, 1.0f};
const Vec4 white{1.0f};
constexpr int32_t collectionSize = 20;
constexpr int32_t collectionColumns = 4;

// A button showing one protocol: its icon, its level as the caption, the manager's handler.
protocolButton& addProtocolButton(engine::Object& parent, const std::string& name, Vec2 position,
                                  float size, protocolManager& manager, bool collection) {
    engine::ui::Button& pressed = w::button(parent, name, "", position, Vec2{size}, {});
    engine::Object& made = pressed.object();
    engine::Object& icon = w::panel(made, "Icon", {0.0f, 0.0f}, Vec2{0.7f * size}, white);
    icon.getComponent<engine::ui::Image>()->raycastTarget = false;
    auto& shown = made.addComponent<protocolButton>();
    shown.icon = icon.getComponent<engine::ui::Image>();
    shown.pManager = &manager;
    const engine::Ref<protocolButton> self(shown);
    pressed.onClick.add([self, collection] {
        if (!self) return;
        collection ? self->selectCollectionsItem() : self->selectEquippedItems();
    });
    return shown;
}

void buildSlots(engine::Object& panel, protocolManager& manager) {
    manager.equippedButtons.emplace_back();
    for (int32_t s = 1; s <= protocolManager::sheetSlots; ++s) {
        const float x = (static_cast<float>(s) - 3.5f) * 140.0f;
        manager.equippedButtons.emplace_back(addProtocolButton(panel,
                                                               "Equipped" + std::to_string(s),
                                                               {x, 320.0f}, 110.0f, manager, false)
                                                 .object());
    }
}

void buildCollection(engine::Object& panel, protocolManager& manager) {
    for (int32_t k = 0; k < collectionSize; ++k) {
        const float x = 110.0f + static_cast<float>(k % collectionColumns) * 95.0f;
        const float y = 170.0f - static_cast<float>(k / collectionColumns) * 95.0f;
        protocolButton& item =
            addProtocolButton(panel, "Item" + std::to_string(k), {x, y}, 85.0f, manager, true);
        engine::Object& badge =
            w::panel(item.object(), "Badge", {32.0f, 32.0f}, Vec2{22.0f}, badgeColour);
        badge.getComponent<engine::ui::Image>()->raycastTarget = false;
        item.Badge = &badge;
        manager.collectionButtons.emplace_back(item.object());
    }
}

engine::Object& buildEquipWindow(engine::Object& panel, protocolManager& manager,
                                 engine::Object& popup) {
    engine::Object& window =
        w::panel(panel, "EquipWindow", {0.0f, 0.0f}, {820.0f, 360.0f}, popupColour);
    w::label(window, "Title", "Equip into slot", {0.0f, 130.0f}, {700.0f, 60.0f}, 36);
    manager.equipWindowButtons.emplace_back();
    const engine::Ref<engine::Object> shown(window), details(popup);
    for (int32_t s = 1; s <= protocolManager::sheetSlots; ++s) {
        const float x = (static_cast<float>(s) - 3.5f) * 125.0f;
        engine::ui::Button& slot =
            w::button(window, "Slot" + std::to_string(s), std::to_string(s), {x, 0.0f},
                      Vec2{105.0f}, [&manager, s, shown, details] {
                          manager.equipItem(s);
                          if (shown) shown->setActive(false);
                          if (details) details->setActive(false);
                      });
        manager.equipWindowButtons.emplace_back(slot.object().getComponent<engine::ui::Image>());
    }
    w::button(window, "Cancel", "Cancel", {0.0f, -130.0f}, {240.0f, 64.0f}, [shown] {
        if (shown) shown->setActive(false);
    });
    window.setActive(false);
    return window;
}

engine::Object& buildUpgradeConfirm(engine::Object& panel, protocolManager& manager,
                                    engine::Object& popup) {
    engine::Object& confirm =
        w::panel(panel, "UpgradeConfirm", {0.0f, 0.0f}, {700.0f, 420.0f}, popupColour);
    manager.upgradeNameText = &w::label(confirm, "Name", "", {0.0f, 140.0f}, {640.0f, 60.0f}, 32);
    manager.upgradeLevelText = &w::label(confirm, "Level", "", {0.0f, 70.0f}, {640.0f, 60.0f}, 40);
    manager.upgradePriceText = &w::label(confirm, "Price", "", {0.0f, 0.0f}, {640.0f, 60.0f}, 28);
    const engine::Ref<engine::Object> shown(confirm), details(popup);
    w::button(confirm, "Confirm", "Upgrade", {-150.0f, -130.0f}, {260.0f, 70.0f},
              [&manager, shown, details] {
                  manager.upgrade();
                  if (shown) shown->setActive(false);
                  if (details) details->setActive(false);
              });
    w::button(confirm, "Cancel", "Cancel", {150.0f, -130.0f}, {260.0f, 70.0f}, [shown] {
        if (shown) shown->setActive(false);
    });
    confirm.setActive(false);
    return confirm;
}

void buildPopup(engine::Object& panel, protocolManager& manager) {
    engine::Object& popup = w::panel(panel, "Popup", {0.0f, 0.0f}, {720.0f, 600.0f}, popupColour);
    manager.popup = &popup;
    manager.selectionName = &w::label(popup, "Name", "", {0.0f, 230.0f}, {660.0f, 60.0f}, 38);
    manager.selectionDescriptionText =
        &w::label(popup, "Description", "", {0.0f, 50.0f}, {660.0f, 260.0f}, 28);
    engine::Object& equipWindow = buildEquipWindow(panel, manager, popup);
    engine::Object& upgradeConfirm = buildUpgradeConfirm(panel, manager, popup);
    const engine::Ref<engine::Object> shown(popup), equipping(equipWindow),
        upgrading(upgradeConfirm);
    auto& equip =
        w::button(popup, "Equip", "Equip", {-220.0f, -170.0f}, {200.0f, 70.0f}, [equipping] {
            if (equipping) equipping->setActive(true);
        });
    auto& sell =
        w::button(popup, "Sell", "Sell", {0.0f, -170.0f}, {200.0f, 70.0f}, [&manager, shown] {
            manager.sellItem();
            if (shown) shown->setActive(false);
        });
    w::button(popup, "Upgrade", "Upgrade", {220.0f, -170.0f}, {200.0f, 70.0f},
              [&manager, upgrading] {
                  manager.displayUpgradeInfo();
                  if (upgrading) upgrading->setActive(true);
              });
    w::button(popup, "Close", "Close", {0.0f, -250.0f}, {200.0f, 60.0f}, [shown] {
        if (shown) shown->setActive(false);
    });
    manager.equipAndSellButton = {&equip.object(), &sell.object()};
}

}  // namespace

protocolManager& buildProtocolScreen(engine::Object& screen, const lootData& data,
                                     engine::ui::Toggle& storeToggle) {
    engine::Object& holder = screen.createChild("ProtocolManager");
    holder.addComponent<engine::ui::RectTransform>().stretch();
    engine::Object& panel =
        w::panel(holder, "ProtocolPanel", {420.0f, 20.0f}, {900.0f, 900.0f}, panelColour);
    auto& manager = holder.addComponent<protocolManager>();
    manager.protocolImages = data.protocolIcons;
    manager.storeToggle = &storeToggle;
    w::label(panel, "Title", "Protocols", {0.0f, 410.0f}, {800.0f, 60.0f}, 44);
    buildSlots(panel, manager);
    manager.statName = &w::label(panel, "StatNames", "", {-270.0f, 20.0f}, {380.0f, 420.0f}, 20);
    manager.statValue = &w::label(panel, "StatValues", "", {-50.0f, 20.0f}, {110.0f, 420.0f}, 20);
    buildCollection(panel, manager);
    manager.messageText = &w::label(panel, "Message", "", {0.0f, -400.0f}, {860.0f, 50.0f}, 26);
    buildPopup(panel, manager);
    engine::Object& loading = w::fullPanel(panel, "Loading", panelColour);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {600.0f, 70.0f}, 44);
    manager.loadingScreen = &loading;
    panel.setActive(false);

    auto& toggle =
        w::toggle(screen, "ProtocolsToggle", "Protocols", {520.0f, 480.0f}, {240.0f, 70.0f}, {});
    toggle.onValueChanged.add([shown = engine::Ref<engine::Object>(panel)](bool on) {
        if (shown) shown->setActive(on);
    });
    return manager;
}

}  // namespace game
