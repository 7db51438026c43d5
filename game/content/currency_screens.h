#pragma once

namespace engine {
class Object;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace game {

// The store's conversion offers (premium coins for energy, money or scrap), one per shipped
// offer, into the store panel.
void buildConversionOffers(engine::Object& storePanel);

// The main menu's balances: money, premium coins, energy and scrap, each a counting label that
// opens the store when clicked.
void buildBalanceStrip(engine::Object& screen, engine::ui::Toggle& storeToggle);

// The run's money, counting, for the level's screens.
void buildRunMoneyLabel(engine::Object& canvas);

}  // namespace game
