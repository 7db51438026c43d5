/*
 * Builds the paragon screen, its menu button, its badges and its tutorial markers on one canvas.
 * paragonSystem sits on the panel, while BadgeManager and tutorialParagon sit on the canvas
 * object, which stays active when the panel is hidden. A table of member pointers drives the four
 * upgrade rows: it tells which method a row's button calls and which fields of the system and the
 * badge manager receive the row's labels and badge. The components must be added before the rows,
 * which write into them.
 */
#include "game/content/paragon_screen.h"

#include <array>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/menu_widgets.h"
#include "game/loot/protocol_manager.h"
#include "game/progression/badge_manager.h"
#include "game/progression/paragon_system.h"
#include "game/tutorial/tutorial_paragon.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

namespace look = w::look;

// Above the online menus, whose buttons would otherwise show through the open screen.
constexpr int paragonSortOrder = 6;
const Vec2 panelSize{1300.0f, 860.0f};
const Vec4 badgeColour{0.95f, 0.25f, 0.2f, 1.0f};
// The Paragon button's place in the menu bar.
constexpr int paragonBarSlot = 5;

// A small dot on a control's corner that tells there is something to do there; clicks pass it.
engine::Object& badge(engine::Object& control, Vec2 corner) {
    engine::Object& dot = w::panel(control, "Badge", corner, {26.0f, 26.0f}, badgeColour);
    dot.getComponent<engine::ui::Image>()->raycastTarget = false;
    dot.setActive(false);
    return dot;
}

// A marker beside a control; clicks pass it. Hidden until the paragon hint shows it.
engine::Object& arrow(engine::Object& parent, Vec2 position, float size) {
    engine::Object& made = w::panel(parent, "HintArrow", position, Vec2{size}, Vec4{1.0f});
    auto& picture = *made.getComponent<engine::ui::Image>();
    picture.sprite = "ui_arrow";
    picture.raycastTarget = false;
    made.setActive(false);
    return made;
}

// A button that calls `action` on the screen while the screen exists.
std::function<void()> onScreen(paragonSystem& screen, void (paragonSystem::*action)()) {
    return [live = engine::Ref<paragonSystem>(screen), action] {
        if (live) (live.get()->*action)();
    };
}

// One upgrade row, described by pointers to members instead of objects, so the table can be
// constant and is applied to whichever paragonSystem and BadgeManager are being built. A new row
// needs a method, two text fields and a badge field to point to.
struct Row {
    const char* name;
    void (paragonSystem::*open)();
    engine::Ref<engine::ui::Text> paragonSystem::*level;
    engine::Ref<engine::ui::Text> paragonSystem::*description;
    engine::Ref<engine::Object> BadgeManager::*badge;
};

const std::array<Row, 4> rows = {{
    {"Health", &paragonSystem::upgradeHealth, &paragonSystem::healthLevel,
     &paragonSystem::healthDescription, &BadgeManager::healthParagonBadge},
    {"Damage", &paragonSystem::upgradeDamage, &paragonSystem::damageLevel,
     &paragonSystem::damageDescription, &BadgeManager::damageParagonBadge},
    {"Armor", &paragonSystem::upgradeArmor, &paragonSystem::armorLevel,
     &paragonSystem::armorDescription, &BadgeManager::armorParagonBadge},
    {"Burn Resistance", &paragonSystem::upgradeElementalArmor, &paragonSystem::elementalArmorLevel,
     &paragonSystem::elementalDescription, &BadgeManager::dotArmorParagonBadge},
}};

// The window is a child of the paragon panel, so it disappears with it. Buy calls one method that
// is not told which row was chosen; that choice has to be kept in paragonSystem from the row's
// button press.
void confirmation(engine::Object& panel, paragonSystem& paragon) {
    engine::Object& window = w::modal(panel, "Confirm", "", {780.0f, 480.0f}, "Close", {});
    paragon.title =
        w::label(window, "Title", "", {0.0f, 170.0f}, {700.0f, 60.0f}, look::headingSize);
    paragon.levelText =
        w::label(window, "Level", "", {0.0f, 104.0f}, {700.0f, 48.0f}, look::bodySize);
    paragon.priceText =
        w::label(window, "Price", "", {0.0f, 48.0f}, {700.0f, 44.0f}, look::smallSize);
    auto& refusal = w::label(window, "Refusal", "", {0.0f, -10.0f}, {700.0f, 56.0f}, 22);
    refusal.color = look::accent;
    paragon.refusalText = refusal;
    w::button(window, "Buy", "Buy", {0.0f, -90.0f}, {300.0f, look::buttonHeight},
              onScreen(paragon, &paragonSystem::Upgrade));
    paragon.confirmWindow = window;
}

}  // namespace

paragonSystem& buildParagonScreen(engine::Scene& scene, engine::ui::Toggle& storeToggle,
                                  protocolManager& protocols, engine::Object& protocolsButton) {
    engine::Object& screen = w::canvas(scene, "ParagonMenu", paragonSortOrder);
    // No close handler is given here, unlike the pause panel, whose close has to go through its
    // owner.
    engine::Object& panel = w::modal(screen, "ParagonPanel", "Paragon", panelSize, "Close", {});
    auto& paragon = panel.addComponent<paragonSystem>();
    paragon.storeToggle = &storeToggle;
    paragon.ProtocolManager = protocols;
    auto& badges = screen.addComponent<BadgeManager>();
    auto& hint = screen.addComponent<tutorialParagon>();
    badges.paragon = paragon;
    // This badge hangs on a button of another screen, so the caller must have built that button
    // first.
    badges.invetoryNavBarBadge = badge(protocolsButton, {118.0f, 22.0f});
    w::label(panel, "Hint", "Lasting levels, bought with coins, for every run to come",
             {0.0f, 305.0f}, {panelSize.x - 2.0f * look::gap, 40.0f}, look::smallSize)
        .color = look::faintText;

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Row centres fall at 190, 60, -70 and -200. Cells are 116 high and 130 apart, which
        // leaves 14 between them; a fifth row would be centred at -330.
        const float y = 190.0f - 130.0f * static_cast<float>(i);
        engine::Object& cell =
            w::panel(panel, row.name, {0.0f, y}, {panelSize.x - 2.0f * look::gap - 60.0f, 116.0f},
                     look::card);
        auto& name =
            w::label(cell, "Name", row.name, {-400.0f, 0.0f}, {300.0f, 48.0f}, look::bodySize);
        name.alignment = engine::ui::TextAlignment::MiddleLeft;
        w::label(cell, "LevelCaption", "Level", {-170.0f, 24.0f}, {140.0f, 34.0f}, look::smallSize)
            .color = look::faintText;
        // `.` binds tighter than `.*`, so this reads the member pointer from the row first and
        // then applies it to `paragon`.
        paragon.*row.level =
            w::label(cell, "Level", "0", {-170.0f, -18.0f}, {140.0f, 44.0f}, look::bodySize);
        paragon.*row.description =
            w::label(cell, "Description", "", {110.0f, 0.0f}, {360.0f, 100.0f}, look::smallSize);
        auto& upgrade = w::button(cell, "Upgrade", "Upgrade", {440.0f, 0.0f},
                                  {220.0f, look::buttonHeight}, onScreen(paragon, row.open));
        badges.*row.badge = badge(upgrade.object(), {100.0f, 22.0f});
        // The arrow fits the gap between the description, which ends at 290, and the button, which
        // starts at 330: at x 310 and 30 wide it spans 295 to 325. Widening either neighbour would
        // run into it.
        hint.paragonArrow.emplace_back(&arrow(cell, {310.0f, 0.0f}, 30.0f));
    }
    // Built after the rows so that the window is drawn over them.
    confirmation(panel, paragon);

    // After the first tutorial stage, until a level is bought: the button framed in the accent
    // colour (drawn behind it), an arrow under it and markers beside the upgrades in the panel.
    const Vec2 button = w::barSlot(paragonBarSlot);
    // Shares the button's centre and is 12 larger both ways, so 6 shows on each side. It must be
    // created before the button, or it would cover it.
    engine::Object& frame =
        w::panel(screen, "ParagonHint", button, w::barButton + Vec2{12.0f}, look::accent);
    frame.getComponent<engine::ui::Image>()->raycastTarget = false;
    frame.setActive(false);
    hint.tutorialObj = frame;
    auto& open = w::button(screen, "ParagonButton", "Paragon", button, w::barButton,
                           [live = engine::Ref<engine::Object>(panel)] {
                               // The same button opens and closes the panel. The Ref guards
                               // against a press after the panel is gone.
                               if (live) live->setActive(!live->activeSelf());
                           });
    open.object().getComponentInChildren<engine::ui::Text>()->fontSize = look::smallSize;
    // The arrow added next is the last of the list, after those of the four rows, and is the one
    // outside the panel: it can be seen while the panel is closed.
    badges.paragonNavBarBadge = badge(open.object(), {99.0f, 22.0f});

    // Under the button, in the room below the menu bar, pointing up at it.
    hint.paragonArrow.emplace_back(&arrow(screen, {button.x, button.y - 51.0f}, 28.0f));
    return paragon;
}

}  // namespace game
