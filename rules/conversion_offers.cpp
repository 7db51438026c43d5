/*
 * Maps a conversion kind to its server function and currency, works out the amount an offer
 * credits, and looks up a shipped offer by kind and cost.
 */
#include "rules/conversion_offers.h"

#include "rules/capped_numbers.h"
#include "rules/currency_codes.h"

namespace rules {

std::string_view conversionFunction(ConversionKind kind) {
    switch (kind) {
        case ConversionKind::energy:
            return "BuyEnergy";
        case ConversionKind::money:
            return "BuyMoney";
        case ConversionKind::scrap:
            break;
    }
    // Scrap leaves the switch by break, so this return also ends the function for a value outside
    // the enum.
    return "BuyScrap";
}

std::string_view conversionCurrency(ConversionKind kind) {
    switch (kind) {
        case ConversionKind::energy:
            return energy;
        case ConversionKind::money:
            return money;
        case ConversionKind::scrap:
            break;
    }
    return scrap;
}

std::int32_t conversionAmount(const ConversionOffer& offer, std::int32_t highestDifficulty) {
    const std::int64_t tier = offer.tier;
    switch (offer.kind) {
        case ConversionKind::energy:
            return capped(tier * 5);
        case ConversionKind::money:
            // tier is already 64 bits wide, so the product is too: tier 3 at difficulty 6 gives 3
            // * 50 * 21 = 3150.
            return capped(tier * 50 * cappedPower(highestDifficulty, 10, 1.1f));
        case ConversionKind::scrap:
            break;
    }
    const std::int64_t h = highestDifficulty > 0 ? highestDifficulty : 1;
    return capped(tier * 4 * h);
}

std::optional<ConversionOffer> findConversionOffer(ConversionKind kind, std::int32_t cost) {
    for (const ConversionOffer& offer : conversionOffers)
        if (offer.kind == kind && offer.cost == cost) return offer;
    return std::nullopt;
}

}  // namespace rules
