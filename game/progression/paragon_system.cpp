/*
 * Runs the paragon screen from one table of four rows, each tying a profile level to its texts,
 * stat formula and buy call. An upgrade button goes through `openConfirmation`, which fixes
 * `index` and `price`; `Upgrade` then works from those two, and the backend's answer arrives in
 * `purchaseEnded`. Levels are never changed here: they are read from PlayFabSaves, and a refresh
 * event redraws them.
 */
#include "game/progression/paragon_system.h"

#include <array>
#include <string>

#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/character_sheet.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/stats_display.h"
#include "rules/paragon_prices.h"

namespace game {
namespace {

// One row of the screen: its confirmation title, profile level, base stat and buy operation.
struct ParagonRow {
    const char* title;
    const char* statName;
    // Points at the live profile value, so each read through the table sees the latest refresh.
    int32_t* level;
    int32_t (*baseStat)(int32_t level);
    void (*buy)(int32_t level, int32_t cost, functionOutcome outcome);
};

// The row order is a contract: `openConfirmation` takes a row number, `index` stores it, and
// `populateStats` pairs the rows with its labels by position.
const std::array<ParagonRow, 4>& upgrades() {
    static const std::array<ParagonRow, 4> rows = {{
        {"Upgrade Health to", "Health\n", &PlayFabSaves::maxHealth, &characterSheet::baseMaxHealth,
         &PlayFabSaves::BuyMaxHealth},
        {"Upgrade Damage to", "Damage\n", &PlayFabSaves::damagePerBullet,
         &characterSheet::baseDamagePerBullet, &PlayFabSaves::BuyDamagePerBullet},
        {"Upgrade Armor to", "Armor\n", &PlayFabSaves::armor, &characterSheet::baseArmor,
         &PlayFabSaves::BuyArmor},
        {"Upgrade Burn Resistance to", "Burn Resistance\n", &PlayFabSaves::DOTArmor,
         &characterSheet::baseDOTArmor, &PlayFabSaves::BuyDOTArmor},
    }};
    return rows;
}

void show(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void paragonSystem::onEnable() {
    // The listener holds a bare `this`; `onDisable` has to remove it by this handle.
    refreshed_ = PlayFabSaves::updateLoop.add([this] { populateStats(); });
    // Opened between two refreshes, the screen shows the profile at once.
    populateStats();
}

void paragonSystem::onDisable() {
    PlayFabSaves::updateLoop.remove(refreshed_);
}

void paragonSystem::populateStats() {
    const auto& rows = upgrades();
    // Same order as the rows of `upgrades()`; a new or moved row needs the same change in both
    // label arrays.
    const std::array<const engine::Ref<engine::ui::Text>*, 4> levels = {
        &healthLevel, &damageLevel, &armorLevel, &elementalArmorLevel};
    const std::array<const engine::Ref<engine::ui::Text>*, 4> descriptions = {
        &healthDescription, &damageDescription, &armorDescription, &elementalDescription};
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t level = *rows[i].level;
        show(*levels[i], std::to_string(level));
        show(*descriptions[i], rows[i].statName + std::to_string(rows[i].baseStat(level)));
    }
    // Comes last, so the protocol screen is redrawn on each refresh and after each `Upgrade` call
    // too.
    if (ProtocolManager) ProtocolManager->displayStats();
}

void paragonSystem::upgradeHealth() {
    openConfirmation(0);
}

void paragonSystem::upgradeDamage() {
    openConfirmation(1);
}

void paragonSystem::upgradeArmor() {
    openConfirmation(2);
}

void paragonSystem::upgradeElementalArmor() {
    openConfirmation(3);
}

// The price depends on the current level alone, read at the time of the call; BadgeManager
// compares these prices with the money.
int32_t paragonSystem::getHealthPrice() const {
    return rules::paragonPrice(PlayFabSaves::maxHealth);
}

int32_t paragonSystem::getDamagePrice() const {
    return rules::paragonPrice(PlayFabSaves::damagePerBullet);
}

int32_t paragonSystem::getArmorPrice() const {
    return rules::paragonPrice(PlayFabSaves::armor);
}

int32_t paragonSystem::getDOTArmorPrice() const {
    return rules::paragonPrice(PlayFabSaves::DOTArmor);
}

// `upgrade` must be a valid row, 0 to 3, since it indexes the table unchecked.
void paragonSystem::openConfirmation(int32_t upgrade) {
    const ParagonRow& row = upgrades()[static_cast<size_t>(upgrade)];
    index = upgrade;
    if (confirmWindow) confirmWindow->setActive(true);
    show(title, row.title);
    // Shows the level being bought: at level 4 the window reads "LEVEL 5".
    show(levelText, "LEVEL " + std::to_string(*row.level + 1));
    // Kept in the member so that `Upgrade` checks and sends the same price the window shows.
    price = rules::paragonPrice(*row.level);
    show(priceText, "Upgrade for " + std::to_string(price) + " Coins");
    show(refusalText, "");
}

void paragonSystem::Upgrade() {
    // Money equal to the price still buys. When it is short, the store toggle is switched on and
    // nothing is sent.
    if (price > PlayFabSaves::money) {
        if (storeToggle) storeToggle->setIsOn(true);
    } else if (index >= 0 && index < static_cast<int32_t>(upgrades().size()) && !purchasePending_) {
        const auto& row = upgrades()[static_cast<size_t>(index)];
        // Raised before the call, so an outcome reported during it is not overwritten and the flag
        // cannot stay up.
        purchasePending_ = true;
        // The outcome may arrive after the screen is gone; the reference then tests false and the
        // answer is dropped.
        const engine::Ref<paragonSystem> self(*this);
        row.buy(*row.level + 1, price,
                {[self](const FunctionResult&) {
                     if (self) self->purchaseEnded("");
                 },
                 [self](const std::string& message) {
                     if (self) self->purchaseEnded(message);
                 }});
    }
    populateStats();
}

// Both outcomes end here, which frees the next purchase. A refusal with a message leaves the
// window open, so the player can read it and try again.
void paragonSystem::purchaseEnded(const std::string& refusal) {
    purchasePending_ = false;
    show(refusalText, refusal);
    if (refusal.empty() && confirmWindow) confirmWindow->setActive(false);
}

}  // namespace game
