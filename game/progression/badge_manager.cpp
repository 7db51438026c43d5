/*
 * Recomputes the menu badges from the static inventory and profile data each time
 * `PlayFabSaves::updateLoop` fires while this component is enabled.
 */
#include "game/progression/badge_manager.h"

#include <algorithm>
#include <array>

#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/paragon_system.h"

namespace game {
namespace {

void show(const engine::Ref<engine::Object>& badge, bool shown) {
    if (badge) badge->setActive(shown);
}

}  // namespace

void BadgeManager::onEnable() {
    refreshed_ = PlayFabSaves::updateLoop.add([this] { badgeCheck(); });
}

void BadgeManager::onDisable() {
    // The listener captures a bare `this`, so it must not stay registered beyond the enabled time.
    PlayFabSaves::updateLoop.remove(refreshed_);
}

void BadgeManager::badgeCheck() {
    const bool newProtocols =
        std::any_of(PlayFabInventory::item.begin(), PlayFabInventory::item.end(),
                    [](const auto& entry) { return entry && entry->isEquipped < 0; });
    show(invetoryNavBarBadge, newProtocols);

    if (!paragon) return;
    const int32_t money = PlayFabSaves::money;
    // Money equal to the price is enough. With 150 money and prices of 100, 200, 300 and 400, the
    // health badge and the navigation badge light up and the other three go dark.
    const std::array<bool, 4> affordable = {
        money >= paragon->getHealthPrice(), money >= paragon->getDamagePrice(),
        money >= paragon->getArmorPrice(), money >= paragon->getDOTArmorPrice()};
    show(healthParagonBadge, affordable[0]);
    show(damageParagonBadge, affordable[1]);
    show(armorParagonBadge, affordable[2]);
    show(dotArmorParagonBadge, affordable[3]);
    show(paragonNavBarBadge,
         std::any_of(affordable.begin(), affordable.end(), [](bool on) { return on; }));
}

}  // namespace game
