#pragma once

#include "engine/math/math.h"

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
// opens the store when clicked, in a row around `centre`.
void buildBalanceStrip(engine::Object& screen, engine::ui::Toggle& storeToggle,
                       engine::Vec2 centre);

// The run's money, counting, in the top right corner of the level's screen.
void buildRunMoneyLabel(engine::Object& canvas);

}  // namespace game
