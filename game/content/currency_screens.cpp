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

const Vec4 cellColour{0.11f, 0.14f, 0.22f, 1.0f};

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
    engine::Object& cell = w::panel(panel, name + std::to_string(shipped.cost), position,
                                    {270.0f, 230.0f}, cellColour);
    auto& converting = cell.addComponent<convertCurrency>();
    converting.tier = shipped.tier;
    converting.cost = shipped.cost;
    converting.convertToEnergy = shipped.kind == rules::ConversionKind::energy;
    converting.convertToCoin = shipped.kind == rules::ConversionKind::money;
    converting.convertToScrap = shipped.kind == rules::ConversionKind::scrap;
    w::label(cell, "Name", name, {0.0f, 80.0f}, {240.0f, 40.0f}, 28);
    converting.amountText = w::label(cell, "Amount", "", {0.0f, 35.0f}, {240.0f, 44.0f}, 34);
    converting.refusalText = w::label(cell, "Refusal", "", {0.0f, -20.0f}, {250.0f, 50.0f}, 18);
    auto& buy = w::button(cell, "Buy", std::to_string(shipped.cost) + " premium", {0.0f, -75.0f},
                          {230.0f, 60.0f}, [live = engine::Ref<convertCurrency>(converting)] {
                              if (live) live->convert();
                          });
    buy.object().getComponentInChildren<engine::ui::Text>()->fontSize = 24;
}

struct Balance {
    const char* caption;
    bool currency::*flag;
};

}  // namespace

void buildConversionOffers(engine::Object& storePanel) {
    w::label(storePanel, "Hint", "Trade premium coins", {0.0f, 345.0f}, {800.0f, 40.0f}, 26);
    size_t column = 0;
    std::array<size_t, 3> filled{};
    for (const auto& shipped : rules::conversionOffers) {
        column = static_cast<size_t>(shipped.kind);
        const size_t row = filled[column]++;
        offer(storePanel, shipped,
              {-290.0f + 290.0f * static_cast<float>(column),
               190.0f - 250.0f * static_cast<float>(row)});
    }
}

void buildBalanceStrip(engine::Object& screen, engine::ui::Toggle& storeToggle) {
    const std::array<Balance, 4> balances = {{{"Coins", &currency::countAllMoney},
                                              {"Premium", &currency::cyberCoins},
                                              {"Energy", &currency::energy},
                                              {"Scrap", &currency::scrapsCurrency}}};
    for (size_t i = 0; i < balances.size(); ++i) {
        const float x = 240.0f + 190.0f * static_cast<float>(i);
        auto& cell = w::button(screen, std::string(balances[i].caption) + "Balance", "",
                               {x, -470.0f}, {180.0f, 76.0f}, {});
        auto& shown = cell.object().addComponent<currency>();
        shown.*balances[i].flag = true;
        shown.storeToggle = &storeToggle;
        w::label(cell.object(), "Caption", balances[i].caption, {0.0f, 20.0f}, {170.0f, 28.0f}, 20);
        shown.money = w::label(cell.object(), "Amount", "0", {0.0f, -12.0f}, {170.0f, 36.0f}, 30);
        cell.onClick.add([live = engine::Ref<currency>(shown)] {
            if (live) live->gotoStore();
        });
    }
}

void buildRunMoneyLabel(engine::Object& canvas) {
    engine::ui::Text& amount =
        w::counterCell(canvas, "RunMoney", "Coins this run", {-800.0f, 470.0f});
    amount.object().transform().parent()->object().addComponent<currency>().money = amount;
}

}  // namespace game
