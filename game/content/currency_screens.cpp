/*
 * Builds three currency displays: the store's conversion offers, the main menu's balances and the
 * level's run money. Each cell is laid out from menu widgets and given a behaviour,
 * convertCurrency or currency, whose fields tie it to the labels made for it. Clicks reach the
 * behaviour through an engine::Ref that is tested first, so a click does nothing once the
 * component is gone.
 */
#include "game/content/currency_screens.h"

#include <array>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/menu_widgets.h"
#include "game/progression/convert_currency.h"
#include "game/progression/currency.h"
#include "rules/conversion_offers.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

namespace look = w::look;

const Vec2 offerSize{400.0f, 220.0f};
const Vec2 balanceSize{280.0f, 96.0f};

// The name serves both as the card's caption and as the first part of its object name. The return
// after the switch is reached only for a value outside the three cases.
const char* offerName(rules::ConversionKind kind) {
    switch (kind) {
        case rules::ConversionKind::energy:
            return "Energy";
        case rules::ConversionKind::money:
            return "Coins";
        case rules::ConversionKind::scrap:
            return "Scrap";
    }
    return "";
}

void offer(engine::Object& panel, const rules::ConversionOffer& shipped, Vec2 position) {
    const std::string name = offerName(shipped.kind);
    engine::Object& cell =
        w::panel(panel, name + std::to_string(shipped.cost), position, offerSize, look::card);
    auto& converting = cell.addComponent<convertCurrency>();
    converting.tier = shipped.tier;
    converting.cost = shipped.cost;
    converting.convertToEnergy = shipped.kind == rules::ConversionKind::energy;
    converting.convertToCoin = shipped.kind == rules::ConversionKind::money;
    converting.convertToScrap = shipped.kind == rules::ConversionKind::scrap;
    const float inner = offerSize.x - 2.0f * look::gap;
    w::label(cell, "Name", name, {0.0f, 76.0f}, {inner, 36.0f}, look::smallSize).color =
        look::faintText;
    converting.amountText =
        w::label(cell, "Amount", "", {0.0f, 34.0f}, {inner, 44.0f}, look::bodySize);
    auto& refusal = w::label(cell, "Refusal", "", {0.0f, -14.0f}, {inner, 44.0f}, 20);
    refusal.color = look::accent;
    converting.refusalText = refusal;
    w::button(cell, "Buy", std::to_string(shipped.cost) + " premium", {0.0f, -70.0f},
              {260.0f, 56.0f}, [live = engine::Ref<convertCurrency>(converting)] {
                  if (live) live->convert();
              });
}

// flag points to the currency member that selects the balance, so one loop can build all four
// cells.
struct Balance {
    const char* caption;
    bool currency::*flag;
};

}  // namespace

void buildConversionOffers(engine::Object& storePanel) {
    w::label(storePanel, "Hint", "Trade premium coins for energy, coins or scrap", {0.0f, 350.0f},
             {1200.0f, 44.0f}, look::smallSize)
        .color = look::faintText;
    // One row per kind, cheapest first.
    std::array<size_t, 3> filled{};
    // Offers are not sorted here: the column is the count of offers of that kind met so far, so
    // the table's own order decides left to right. The kind's numeric value picks the row and
    // indexes filled, so it must stay within 0 to 2.
    for (const auto& shipped : rules::conversionOffers) {
        const auto row = static_cast<size_t>(shipped.kind);
        const size_t column = filled[row]++;
        // With 400 by 220 cards the columns sit at x = -420, 0 and 420, and the rows at y = 215,
        // -15 and -245.
        offer(storePanel, shipped,
              {-(offerSize.x + 20.0f) + (offerSize.x + 20.0f) * static_cast<float>(column),
               215.0f - (offerSize.y + 10.0f) * static_cast<float>(row)});
    }
}

void buildBalanceStrip(engine::Object& screen, engine::ui::Toggle& storeToggle, Vec2 centre) {
    const std::array<Balance, 4> balances = {{{"Coins", &currency::countAllMoney},
                                              {"Premium", &currency::cyberCoins},
                                              {"Energy", &currency::energy},
                                              {"Scrap", &currency::scrapsCurrency}}};
    const float step = balanceSize.x + 20.0f;
    // Subtracting 1.5 centres four cells: with a step of 300 they sit at -450, -150, 150 and 450
    // from the centre. A fifth balance would need 2.0 instead.
    for (size_t i = 0; i < balances.size(); ++i) {
        const float x = centre.x + step * (static_cast<float>(i) - 1.5f);
        auto& cell = w::button(screen, std::string(balances[i].caption) + "Balance", "",
                               {x, centre.y}, balanceSize, {});
        auto& shown = cell.object().addComponent<currency>();
        shown.*balances[i].flag = true;
        shown.storeToggle = &storeToggle;
        w::label(cell.object(), "Caption", balances[i].caption, {0.0f, 22.0f},
                 {balanceSize.x - 24.0f, 36.0f}, look::smallSize)
            .color = look::faintText;
        shown.money = w::label(cell.object(), "Amount", "0", {0.0f, -18.0f},
                               {balanceSize.x - 24.0f, 42.0f}, look::bodySize);
        cell.onClick.add([live = engine::Ref<currency>(shown)] {
            if (live) live->gotoStore();
        });
    }
}

// No flag is set on this currency, unlike on the balances. The component goes on the parent of the
// returned text, so the widget must return a text that has one.
void buildRunMoneyLabel(engine::Object& canvas) {
    engine::ui::Text& amount =
        w::counterCell(canvas, "RunMoney", "Coins this run", {800.0f, 470.0f});
    amount.object().transform().parent()->object().addComponent<currency>().money = amount;
}

}  // namespace game
