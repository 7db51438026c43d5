/*
 * Builds the protocol screen as a tree of widgets and connects it to one protocolManager. The
 * builders store the buttons, images and labels they make in the manager's fields, and the button
 * handlers call back into the manager to select, equip, sell or upgrade. What is selected is state
 * of the manager, so the handlers pass at most a slot number. Windows are held in the handlers as
 * Refs and tested before use, while the manager is captured by plain reference and has to live as
 * long as its buttons. The toggle on the main screen decides whether the panel is shown.
 */
#include "game/content/protocol_screen.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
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

namespace look = w::look;

const Vec4 badgeColour{1.0f, 0.3f, 0.3f, 1.0f};
const Vec4 white{1.0f};
// Twenty items in four columns make five rows; the spacing in buildCollection is laid out for
// these numbers.
constexpr int32_t collectionSize = 20;
constexpr int32_t collectionColumns = 4;
const Vec2 panelSize{1500.0f, 960.0f};

// A button showing one protocol: its icon, its level as the caption, the manager's handler.
protocolButton& addProtocolButton(engine::Object& parent, const std::string& name, Vec2 position,
                                  float size, protocolManager& manager, bool collection) {
    // The button starts without a handler because the handler needs the protocolButton, which can
    // only be added once the button's object exists.
    engine::ui::Button& pressed = w::button(parent, name, "", position, Vec2{size}, {});
    engine::Object& made = pressed.object();
    engine::Object& icon = w::panel(made, "Icon", {0.0f, 0.0f}, Vec2{0.7f * size}, white);
    // The icon covers 70% of the button's width and height; as a raycast target it would take
    // presses meant for the button.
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
    // An empty entry fills index 0, so that slot s, counted from 1, is found at index s.
    manager.equippedButtons.emplace_back();
    for (int32_t s = 1; s <= protocolManager::sheetSlots; ++s) {
        // 3.5 is the middle of 1 to 6 and centres the row: slot 1 lies at -350 and slot 6 at 350.
        // Buttons 110 wide at a pitch of 140 leave gaps of 30.
        const float x = (static_cast<float>(s) - 3.5f) * 140.0f;
        manager.equippedButtons.emplace_back(addProtocolButton(panel,
                                                               "Equipped" + std::to_string(s),
                                                               {x, 300.0f}, 110.0f, manager, false)
                                                 .object());
    }
}

// The owned protocols in a grid on the right, which says so while it holds none.
void buildCollection(engine::Object& panel, protocolManager& manager) {
    const Vec2 centre{412.0f, -46.0f};
    engine::Object& area = panel.createChild("CollectionArea");
    area.addComponent<engine::ui::RectTransform>().anchorAt(Vec2{0.5f}, {440.0f, 540.0f}, centre);
    engine::Object& grid = area.createChild("Collection");
    grid.addComponent<engine::ui::RectTransform>().stretch();
    for (int32_t k = 0; k < collectionSize; ++k) {
        // The positions are written in the panel's coordinates, and subtracting centre turns them
        // into the grid's own. Item 0 lands at (-162, 216) and item 19, in column 3 and row 4, at
        // (162, -216), so the grid lies evenly around its centre.
        const float x = 250.0f + static_cast<float>(k % collectionColumns) * 108.0f - centre.x;
        const float y = 170.0f - static_cast<float>(k / collectionColumns) * 108.0f - centre.y;
        protocolButton& item =
            addProtocolButton(grid, "Item" + std::to_string(k), {x, y}, 96.0f, manager, true);
        // The badge reaches 36 + 11 = 47 from the button's centre, just inside the half size of
        // 48, and so stays in the corner.
        engine::Object& badge =
            w::panel(item.object(), "Badge", {36.0f, 36.0f}, Vec2{22.0f}, badgeColour);
        badge.getComponent<engine::ui::Image>()->raycastTarget = false;
        item.Badge = &badge;
        manager.collectionButtons.emplace_back(item.object());
    }
    w::emptyNotice(grid, "No protocols yet: enemies drop them");
}

engine::Object& buildEquipWindow(engine::Object& panel, protocolManager& manager,
                                 engine::Object& popup) {
    // A child of the panel and not of the popup, which is why choosing a slot has to close the two
    // separately.
    engine::Object& window =
        w::modal(panel, "EquipWindow", "Equip into slot", {900.0f, 420.0f}, "Cancel", {}, "Cancel");
    // Index 0 is left empty here too, so the images are indexed by slot number like
    // equippedButtons.
    manager.equipWindowButtons.emplace_back();
    const engine::Ref<engine::Object> shown(window), details(popup);
    for (int32_t s = 1; s <= protocolManager::sheetSlots; ++s) {
        const float x = (static_cast<float>(s) - 3.5f) * 125.0f;
        // s is captured by value, so each button keeps its own slot number. The item is equipped
        // first, then this window and the popup it was opened from are closed.
        engine::ui::Button& slot =
            w::button(window, "Slot" + std::to_string(s), std::to_string(s), {x, 10.0f},
                      Vec2{105.0f}, [&manager, s, shown, details] {
                          manager.equipItem(s);
                          if (shown) shown->setActive(false);
                          if (details) details->setActive(false);
                      });
        manager.equipWindowButtons.emplace_back(slot.object().getComponent<engine::ui::Image>());
    }
    return window;
}

engine::Object& buildUpgradeConfirm(engine::Object& panel, protocolManager& manager,
                                    engine::Object& popup) {
    engine::Object& confirm =
        w::modal(panel, "UpgradeConfirm", "", {720.0f, 480.0f}, "Cancel", {}, "Cancel");
    // The three labels start blank; the popup's "Upgrade" button has the manager fill them before
    // this window is shown.
    manager.upgradeNameText =
        &w::label(confirm, "Name", "", {0.0f, 170.0f}, {640.0f, 60.0f}, look::bodySize);
    manager.upgradeLevelText =
        &w::label(confirm, "Level", "", {0.0f, 100.0f}, {640.0f, 60.0f}, look::headingSize);
    manager.upgradePriceText =
        &w::label(confirm, "Price", "", {0.0f, 30.0f}, {640.0f, 60.0f}, look::smallSize);
    const engine::Ref<engine::Object> shown(confirm), details(popup);
    // Confirming closes the popup as well, since its details describe the protocol as it was
    // before the upgrade.
    w::button(confirm, "Confirm", "Upgrade", {0.0f, -80.0f}, {300.0f, look::buttonHeight},
              [&manager, shown, details] {
                  manager.upgrade();
                  if (shown) shown->setActive(false);
                  if (details) details->setActive(false);
              });
    return confirm;
}

void buildPopup(engine::Object& panel, protocolManager& manager) {
    // The popup is made before the two windows because their handlers close it, and its buttons
    // come after them because they open them.
    engine::Object& popup = w::modal(panel, "Popup", "", {760.0f, 640.0f}, "Close", {});
    manager.popup = &popup;
    manager.selectionName =
        &w::label(popup, "Name", "", {0.0f, 250.0f}, {700.0f, 64.0f}, look::headingSize);
    manager.selectionDescriptionText =
        &w::label(popup, "Description", "", {0.0f, 60.0f}, {700.0f, 280.0f}, look::smallSize);
    engine::Object& equipWindow = buildEquipWindow(panel, manager, popup);
    engine::Object& upgradeConfirm = buildUpgradeConfirm(panel, manager, popup);
    const engine::Ref<engine::Object> shown(popup), equipping(equipWindow),
        upgrading(upgradeConfirm);
    const Vec2 size{220.0f, look::buttonHeight};
    // Nothing is equipped yet at this point: the button only opens the slot choice, whose buttons
    // call equipItem.
    auto& equip = w::button(popup, "Equip", "Equip", {-240.0f, -150.0f}, size, [equipping] {
        if (equipping) equipping->setActive(true);
    });
    auto& sell = w::button(popup, "Sell", "Sell", {0.0f, -150.0f}, size, [&manager, shown] {
        manager.sellItem();
        if (shown) shown->setActive(false);
    });
    w::button(popup, "Upgrade", "Upgrade", {240.0f, -150.0f}, size, [&manager, upgrading] {
        // The texts are filled before the window appears, so it does not show blank labels or
        // those of an earlier selection.
        manager.displayUpgradeInfo();
        if (upgrading) upgrading->setActive(true);
    });
    manager.equipAndSellButton = {&equip.object(), &sell.object()};
}

}  // namespace

protocolManager& buildProtocolScreen(engine::Object& screen, engine::Object& panels,
                                     const lootData& data, engine::ui::Toggle& storeToggle) {
    // Made without a handler, as the panel it shows does not exist yet; the listener is added at
    // the end.
    auto& toggle = w::toggle(screen, "ProtocolsToggle", "Protocols", {530.0f, 470.0f},
                             {260.0f, look::buttonHeight}, {});
    engine::Object& holder = panels.createChild("ProtocolManager");
    holder.addComponent<engine::ui::RectTransform>().stretch();
    // Closing has to switch the toggle off too. If it stayed on while the panel was hidden, the
    // next press would switch it off instead of opening the panel.
    engine::Object& panel = w::modal(holder, "ProtocolPanel", "Protocols", panelSize, "Close",
                                     [shownBy = engine::Ref<engine::ui::Toggle>(toggle)] {
                                         if (shownBy) shownBy->setIsOn(false);
                                     });
    auto& manager = holder.addComponent<protocolManager>();
    manager.protocolImages = data.protocolIcons;
    manager.storeToggle = &storeToggle;
    buildSlots(panel, manager);
    auto& names = w::label(panel, "StatNames", "", {-440.0f, 10.0f}, {560.0f, 420.0f}, 24);
    names.alignment = engine::ui::TextAlignment::MiddleLeft;
    manager.statName = &names;
    // Both columns share their height, vertical position and text size, so that a value stands
    // beside its name. The names end at x -160 and the values begin at -150.
    auto& values = w::label(panel, "StatValues", "", {-80.0f, 10.0f}, {140.0f, 420.0f}, 24);
    values.alignment = engine::ui::TextAlignment::MiddleRight;
    manager.statValue = &values;
    buildCollection(panel, manager);
    manager.messageText = &w::label(panel, "Message", "", {0.0f, -352.0f},
                                    {panelSize.x - 2.0f * look::gap, 44.0f}, look::smallSize);
    buildPopup(panel, manager);
    // Over the lists, under the heading and the close button.
    engine::Object& loading = w::panel(panel, "Loading", {0.0f, 0.0f},
                                       {panelSize.x - 2.0f * look::gap, 740.0f}, look::panel);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {600.0f, 70.0f}, look::headingSize);
    manager.loadingScreen = &loading;
    // The toggle lives on another canvas than the panel and could outlast it, hence the Ref and
    // the test.
    toggle.onValueChanged.add([shown = engine::Ref<engine::Object>(panel)](bool on) {
        if (shown) shown->setActive(on);
    });
    return manager;
}

}  // namespace game
