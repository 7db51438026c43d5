/*
 * Builds the three loot screens out of one shared card layout: the found-item window, the protocol
 * window and the inventory. Each builder creates the widgets, then stores pointers to their images
 * and texts in the behaviour that fills them at run time. The inventory's slot cards are stored in
 * the loot window, so that window has to be built first and passed in. The two windows are filled
 * while inactive and then activated, whereas the inventory stays inactive until its opener or
 * another caller shows it.
 */
#include "game/content/loot_screens.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/loot_data.h"
#include "game/content/menu_widgets.h"
#include "game/content/perk_assets.h"
#include "game/content/scroll_list.h"
#include "game/core/character_sheet.h"
#include "game/loot/inventory_upgrade_list.h"
#include "game/loot/inventory_view.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_window.h"
#include "game/progression/perk_catalogue.h"

namespace game {
namespace {

namespace widgets = menuWidgets;

// Partly transparent, so the level stays faintly visible behind an open window.
const engine::Vec4 shade{0.02f, 0.03f, 0.06f, 0.82f};
const engine::Vec4 areaColour{0.08f, 0.10f, 0.16f, 0.95f};
// A neutral tint that leaves a picture's own colours as they are until another colour is set.
const engine::Vec4 white{1.0f};
// Above the touch controls and the HUD; the inventory opens over the pause screen.
constexpr int lootWindowSortOrder = 20;
constexpr int inventorySortOrder = 40;
// Under the windows, whose shades cover it while they are open.
constexpr int openerSortOrder = 5;

// Handles to the parts of a card that change. The scene objects own the widgets, so these pointers
// last no longer than the card does.
struct itemCard {
    engine::ui::Image* background;
    engine::ui::Image* icon;
    engine::ui::Text* name;
    engine::ui::Text* description;
};

// A card `width` wide: the rarity-tinted background with the icon, the name, the stat lines.
itemCard addCard(engine::Object& parent, const std::string& name, engine::Vec2 position,
                 float width, const std::string& backgroundSprite) {
    // Every measure is a share of the width, so one number scales the card. At 460 the card is 736
    // high, the picture 322 square and the icon 241.5.
    engine::Object& card = parent.createChild(name);
    card.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.5f},
                                                            {width, 1.6f * width}, position);
    const float pictureSize = 0.7f * width;
    engine::Object& background =
        widgets::panel(card, "Background", {0.0f, 0.42f * width}, engine::Vec2{pictureSize}, white);
    auto* tinted = background.getComponent<engine::ui::Image>();
    tinted->sprite = backgroundSprite;
    // A child of the background, so it is centred on the picture and drawn within it.
    engine::Object& icon =
        widgets::panel(background, "Icon", {0.0f, 0.0f}, engine::Vec2{0.75f * pictureSize}, white);
    // The icon is decoration and must not catch pointer hits meant for what lies under it.
    icon.getComponent<engine::ui::Image>()->raycastTarget = false;
    // No smaller than the look's small type, which stays readable on an 800 x 600 window.
    const auto type = [width](float share) {
        // The cast drops the fraction before the minimum applies. A share of 0.09 gives 41 at
        // width 460 and 29 at width 330, each raised to the small size if it is below that.
        return std::max(widgets::look::smallSize, static_cast<int>(share * width));
    };
    auto& title = widgets::label(card, "Name", "", {0.0f, -0.05f * width}, {width, 0.18f * width},
                                 type(0.09f));
    auto& lines = widgets::label(card, "Description", "", {0.0f, -0.5f * width},
                                 {width, 0.7f * width}, type(0.075f));
    return {tinted, icon.getComponent<engine::ui::Image>(), &title, &lines};
}

// Puts the found item on the left and the equipped one on the right. The cards are 460 wide with
// centres 660 apart, which leaves a gap of 200 between them.
void fillWindowCards(engine::Object& area, LootWindow& window, const lootData& data) {
    const itemCard found = addCard(area, "Found", {-330.0f, 60.0f}, 460.0f, data.rarityBackground);
    window.foundItemBGRarity = found.background;
    window.foundItemImage = found.icon;
    window.foundItemName = found.name;
    window.foundItemDescription = found.description;
    const itemCard held = addCard(area, "Equipped", {330.0f, 60.0f}, 460.0f, data.rarityBackground);
    window.equippedItemBGRarity = held.background;
    window.equippedItemImage = held.icon;
    window.equippedItemName = held.name;
    window.equippedItemDescription = held.description;
}

void addPerkList(engine::Object& area, const perkAssets& perks) {
    engine::Object& rows = widgets::scrollList(area, "Perks", {-380.0f, -330.0f}, {900.0f, 300.0f});
    // One label serves the whole list: every row is handed this same text, so it has room for one
    // perk's description at a time.
    engine::ui::Text& description =
        widgets::label(area, "PerkDescription", "", {520.0f, -330.0f}, {680.0f, 300.0f}, 30);
    for (const auto& asset : perks.perks) {
        // The toggle's caption is the perk's title, while the asset's name becomes the name of the
        // row object.
        engine::ui::Toggle& row = widgets::toggle(rows, asset->name, asset->data->title,
                                                  {0.0f, 0.0f}, {860.0f, 64.0f}, {});
        engine::Object& icon =
            widgets::panel(row.object(), "Icon", {380.0f, 0.0f}, engine::Vec2{52.0f}, white);
        // Lets a press on the icon reach the row, so the whole row works as the toggle.
        icon.getComponent<engine::ui::Image>()->raycastTarget = false;
        auto& entry = row.object().addComponent<inventoryUpgradeList>();
        entry.data = asset;
        entry.img = icon.getComponent<engine::ui::Image>();
        entry.description = &description;
        // The text is worked out once, when the row is built, and stored as the entry's own
        // string.
        entry.displayText = std::string(perkText(*asset->data));
        // The reference to the entry is usable here because the entry sits on the same object as
        // the toggle that calls it.
        row.onValueChanged.add([&entry](bool isOn) { entry.displayInfo(isOn); });
    }
}

}  // namespace

// Returns the window active, with its found and equipped cards set. Its inventory fields are still
// unfilled at that point; buildInventoryScreen sets them.
LootWindow& buildLootWindow(engine::Scene& scene, const lootData& data) {
    engine::Object& root = widgets::canvas(scene, "LootWindow", lootWindowSortOrder);
    // Filled while inactive: the window's creation handler checks its fields.
    root.setActive(false);
    widgets::fullPanel(root, "Shade", shade);
    engine::Object& area =
        widgets::panel(root, "Window", {0.0f, 0.0f}, {1400.0f, 960.0f}, areaColour);
    auto& window = root.addComponent<LootWindow>();
    // Copied in order, so the position in the list remains the rarity, 0 to 6.
    window.rarityColor.assign(data.rarityColours.begin(), data.rarityColours.end());
    window.nullItemImage = data.emptySlotIcon;
    window.defaultPrimaryGun = data.defaultPrimaryIcon;
    window.defaultSecondaryGun = data.defaultSecondaryIcon;
    fillWindowCards(area, window, data);
    widgets::label(area, "FoundTitle", "Found", {-330.0f, 440.0f}, {520.0f, 70.0f}, 44);
    widgets::label(area, "EquippedTitle", "Equipped", {330.0f, 440.0f}, {520.0f, 70.0f}, 44);
    // The button is a descendant of the object that carries the window, so the captured reference
    // belongs to the same tree. The same holds for Sell.
    widgets::button(area, "Equip", "Equip", {-220.0f, -400.0f}, {340.0f, 110.0f},
                    [&window] { window.equip(); });
    widgets::button(area, "Sell", "Sell", {220.0f, -400.0f}, {340.0f, 110.0f},
                    [&window] { window.sell(); });
    // Must stay after the last field assignment, since activation lets the creation handler run.
    root.setActive(true);
    return window;
}

// Shares its sort order with the loot window and follows the same steps, but needs one card and
// one button because there is nothing to compare or sell.
protocolWindow& buildProtocolWindow(engine::Scene& scene, const lootData& data) {
    engine::Object& root = widgets::canvas(scene, "ProtocolWindow", lootWindowSortOrder);
    // Filled while inactive: the window's creation handler checks its fields.
    root.setActive(false);
    widgets::fullPanel(root, "Shade", shade);
    engine::Object& area =
        widgets::panel(root, "Window", {0.0f, 0.0f}, {800.0f, 900.0f}, areaColour);
    widgets::label(area, "Title", "Protocol found", {0.0f, 380.0f}, {700.0f, 70.0f}, 44);
    const itemCard card = addCard(area, "Found", {0.0f, 20.0f}, 460.0f, data.rarityBackground);
    // Protocols have no rarity roll here, so the background gets a fixed tint, the last of the
    // seven colours (rarity 6). The window itself is given no handle to the background.
    card.background->color = data.rarityColours.back();
    auto& window = root.addComponent<protocolWindow>();
    window.itemName = card.name;
    window.foundItemDescription = card.description;
    window.foundItemImage = card.icon;
    widgets::button(area, "Ok", "Keep", {0.0f, -370.0f}, {340.0f, 110.0f},
                    [&window] { window.ok(); });
    root.setActive(true);
    return window;
}

// Needs the loot window already built, and writes into its inventory arrays. The returned root is
// inactive, and showing it is a matter of activating it.
engine::Object& buildInventoryScreen(engine::Scene& scene, LootWindow& window, const lootData& data,
                                     const perkAssets& perks) {
    engine::Object& root = widgets::canvas(scene, "Inventory", inventorySortOrder);
    // Hidden until opened; the perk entries count their perks each time it opens.
    root.setActive(false);
    widgets::fullPanel(root, "Shade", shade);
    engine::Object& area =
        widgets::panel(root, "Screen", {0.0f, 0.0f}, {1840.0f, 1040.0f}, areaColour);
    widgets::label(area, "Title", "Inventory", {0.0f, 470.0f}, {800.0f, 80.0f}, 52);
    // Runs through the secondary weapon slot inclusive and relies on the slot constants being
    // consecutive, since the slot number serves as array index, object name and position.
    for (int32_t slot = characterSheet::vitalitySlot; slot <= characterSheet::secondaryWeaponSlot;
         ++slot) {
        // Measured from the primary weapon slot, which lands at x = 355; the slot before it is
        // centred at 0 and the one after it would be at 710. Cards are 330 wide, so a step of 355
        // leaves a gap of 25.
        const float x = static_cast<float>(slot - characterSheet::primaryWeaponSlot + 1) * 355.0f;
        const itemCard card = addCard(area, "Slot" + std::to_string(slot), {x, 170.0f}, 330.0f,
                                      data.rarityBackground);
        // The four arrays share the slot as index, so a card's parts must all go to the same
        // position.
        const auto i = static_cast<size_t>(slot);
        window.inventoryItemRarityBG[i] = card.background;
        window.inventoryItemImage[i] = card.icon;
        window.inventoryItemNames[i] = card.name;
        window.inventoryItemDescription[i] = card.description;
    }
    addPerkList(area, perks);
    // Holds a Ref and tests it before use, so a call after the screen has been destroyed does
    // nothing. The close button and the back key share this one function, so both hide the screen
    // in the same way.
    const auto close = [shown = engine::Ref<engine::Object>(root)] {
        if (shown) shown->setActive(false);
    };
    widgets::button(area, "Close", "Close", {780.0f, 470.0f}, {220.0f, 80.0f}, close);
    // Over the pause panel it opens from, the back key closes it first.
    root.addComponent<engine::ui::ModalPanel>().onBack.add(close);
    // Gives the view its way to the loot window, where the slot widgets assigned above are kept.
    root.addComponent<inventoryView>().lootWindow = &window;
    // Until the pause screen opens it, a control of the level's screen does.
    engine::Object& opener = widgets::canvas(scene, "InventoryOpener", openerSortOrder);
    // Placed on a canvas of its own because the inventory root is inactive at first, and a button
    // inside it would be hidden along with it.
    widgets::button(opener, "OpenInventory", "Inventory", {-820.0f, 470.0f},
                    {240.0f, menuWidgets::look::buttonHeight},
                    [shown = engine::Ref<engine::Object>(root)] {
                        // Only shows the screen. A press while it is already open changes nothing,
                        // and hiding it is left to the close function.
                        if (shown) shown->setActive(true);
                    });
    return root;
}

}  // namespace game
