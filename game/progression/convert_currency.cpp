/*
 * Turns the designer's flags into one conversion kind, fixes the amount at start and sends the
 * purchase on request. `conversionPending_` spans the time from sending to either outcome, and
 * both outcomes end in `conversionEnded`.
 */
#include "game/progression/convert_currency.h"

#include "engine/ui/text.h"
#include "game/online/play_fab_saves.h"

namespace game {

// Empty when no flag is set; `start` and `convert` then do nothing.
std::optional<rules::ConversionKind> convertCurrency::kind() const {
    if (convertToEnergy) return rules::ConversionKind::energy;
    if (convertToCoin) return rules::ConversionKind::money;
    if (convertToScrap) return rules::ConversionKind::scrap;
    return std::nullopt;
}

void convertCurrency::start() {
    const auto given = kind();
    if (!given) return;
    maxRunValue = rules::conversionAmount({*given, tier, cost}, PlayFabSaves::highestDifficulty);
    if (amountText) amountText->setText(std::to_string(maxRunValue));
}

void convertCurrency::convert() {
    const auto given = kind();
    // Exactly `cost` coins are enough; with fewer the click is dropped without a message.
    if (!given || PlayFabSaves::cyberCoins < cost || conversionPending_) return;
    void (*buy)(int32_t, int32_t, functionOutcome) = &PlayFabSaves::BuyEnergy;
    if (*given == rules::ConversionKind::money) buy = &PlayFabSaves::BuyMoney;
    if (*given == rules::ConversionKind::scrap) buy = &PlayFabSaves::BuyScrap;
    // Set before the call, so that an outcome reported during it still leaves the flag cleared.
    conversionPending_ = true;
    if (refusalText) refusalText->setText("");
    // The answer may come after this component is gone, so the callbacks check the reference
    // first.
    const engine::Ref<convertCurrency> self(*this);
    buy(maxRunValue, cost,
        {[self](const FunctionResult&) {
             if (self) self->conversionEnded("");
         },
         [self](const std::string& message) {
             if (self) self->conversionEnded(message);
         }});
}

void convertCurrency::conversionEnded(const std::string& refusal) {
    conversionPending_ = false;
    if (refusalText) refusalText->setText(refusal);
}

}  // namespace game
