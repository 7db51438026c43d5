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

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

// Above the online menus, whose buttons would otherwise show through the open screen.
constexpr int paragonSortOrder = 6;
const Vec4 panelColour{0.06f, 0.08f, 0.13f, 1.0f};
const Vec4 rowColour{0.11f, 0.14f, 0.22f, 1.0f};
const Vec4 badgeColour{0.95f, 0.25f, 0.2f, 1.0f};

// A small dot on a control's corner that tells there is something to do there; clicks pass it.
engine::Object& badge(engine::Object& control, Vec2 corner) {
    engine::Object& dot = w::panel(control, "Badge", corner, {26.0f, 26.0f}, badgeColour);
    dot.getComponent<engine::ui::Image>()->raycastTarget = false;
    dot.setActive(false);
    return dot;
}

// A button that calls `action` on the screen while the screen exists.
std::function<void()> onScreen(paragonSystem& screen, void (paragonSystem::*action)()) {
    return [live = engine::Ref<paragonSystem>(screen), action] {
        if (live) (live.get()->*action)();
    };
}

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

void confirmation(engine::Object& panel, paragonSystem& paragon) {
    engine::Object& window =
        w::panel(panel, "Confirm", {0.0f, 0.0f}, {760.0f, 460.0f}, panelColour);
    paragon.title = w::label(window, "Title", "", {0.0f, 160.0f}, {680.0f, 56.0f}, 38);
    paragon.levelText = w::label(window, "Level", "", {0.0f, 90.0f}, {680.0f, 48.0f}, 34);
    paragon.priceText = w::label(window, "Price", "", {0.0f, 30.0f}, {680.0f, 44.0f}, 30);
    paragon.refusalText = w::label(window, "Refusal", "", {0.0f, -40.0f}, {680.0f, 60.0f}, 22);
    w::button(window, "Buy", "Buy", {-150.0f, -150.0f}, {240.0f, 70.0f},
              onScreen(paragon, &paragonSystem::Upgrade));
    w::button(window, "Close", "Close", {150.0f, -150.0f}, {240.0f, 70.0f},
              [live = engine::Ref<engine::Object>(window)] {
                  if (live) live->setActive(false);
              });
    window.setActive(false);
    paragon.confirmWindow = window;
}

}  // namespace

paragonSystem& buildParagonScreen(engine::Scene& scene, engine::ui::Toggle& storeToggle,
                                  protocolManager& protocols, engine::Object& protocolsButton) {
    engine::Object& screen = w::canvas(scene, "ParagonMenu", paragonSortOrder);
    engine::Object& panel =
        w::panel(screen, "ParagonPanel", {0.0f, 0.0f}, {1200.0f, 760.0f}, panelColour);
    auto& paragon = panel.addComponent<paragonSystem>();
    paragon.storeToggle = &storeToggle;
    paragon.ProtocolManager = protocols;
    auto& badges = screen.addComponent<BadgeManager>();
    badges.paragon = paragon;
    badges.invetoryNavBarBadge = badge(protocolsButton, {108.0f, 26.0f});
    w::label(panel, "Title", "Paragon", {0.0f, 320.0f}, {1000.0f, 60.0f}, 44);
    w::label(panel, "Hint", "Lasting levels, bought with coins, for every run to come",
             {0.0f, 265.0f}, {1000.0f, 36.0f}, 24);

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const float y = 170.0f - 125.0f * static_cast<float>(i);
        engine::Object& cell = w::panel(panel, row.name, {0.0f, y}, {1100.0f, 110.0f}, rowColour);
        w::label(cell, "Name", row.name, {-400.0f, 0.0f}, {260.0f, 44.0f}, 30);
        w::label(cell, "LevelCaption", "Level", {-175.0f, 22.0f}, {140.0f, 30.0f}, 20);
        paragon.*row.level = w::label(cell, "Level", "0", {-175.0f, -16.0f}, {140.0f, 44.0f}, 34);
        paragon.*row.description =
            w::label(cell, "Description", "", {90.0f, 0.0f}, {320.0f, 90.0f}, 26);
        auto& upgrade = w::button(cell, "Upgrade", "Upgrade", {410.0f, 0.0f}, {220.0f, 70.0f},
                                  onScreen(paragon, row.open));
        badges.*row.badge = badge(upgrade.object(), {100.0f, 28.0f});
    }
    w::button(panel, "Close", "Close", {0.0f, -320.0f}, {260.0f, 70.0f},
              [live = engine::Ref<engine::Object>(panel)] {
                  if (live) live->setActive(false);
              });
    confirmation(panel, paragon);
    panel.setActive(false);

    auto& open = w::button(screen, "ParagonButton", "Paragon", {45.0f, -370.0f}, {176.0f, 56.0f},
                           [live = engine::Ref<engine::Object>(panel)] {
                               if (live) live->setActive(!live->activeSelf());
                           });
    open.object().getComponentInChildren<engine::ui::Text>()->fontSize = 22;
    badges.paragonNavBarBadge = badge(open.object(), {76.0f, 22.0f});
    return paragon;
}

}  // namespace game
