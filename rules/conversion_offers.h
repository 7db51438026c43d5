#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rules {

// What a conversion offer gives for premium coins.
enum class ConversionKind { energy, money, scrap };

// One offer of the conversion panel: `cost` premium coins for an amount that grows with `tier`
// (and, for money and scrap, with the highest difficulty reached).
struct ConversionOffer {
    ConversionKind kind;
    std::int32_t tier;
    std::int32_t cost;
};

// The offers the game ships; no two of one kind share a cost.
inline constexpr std::array<ConversionOffer, 9> conversionOffers = {{
    {ConversionKind::energy, 1, 30},
    {ConversionKind::energy, 3, 80},
    {ConversionKind::energy, 8, 200},
    {ConversionKind::money, 1, 30},
    {ConversionKind::money, 3, 80},
    {ConversionKind::money, 8, 200},
    {ConversionKind::scrap, 1, 30},
    {ConversionKind::scrap, 3, 80},
    {ConversionKind::scrap, 8, 200},
}};

// The server function that runs an offer of this kind and the currency it credits.
std::string_view conversionFunction(ConversionKind kind);
std::string_view conversionCurrency(ConversionKind kind);

// The amount an offer gives at highest difficulty H (R the sheet rounding): energy tier x 5;
// money tier x 50 x R((H + 10) ^ 1.1); scrap tier x 4 x H, or tier x 4 when H is 0.
// Tier 1 gives energy 5; money 650 at H 0, 1050 at H 6; scrap 4 at H 0 or 1, 24 at H 6.
std::int32_t conversionAmount(const ConversionOffer& offer, std::int32_t highestDifficulty);

// The shipped offer of that kind and cost, if there is one.
std::optional<ConversionOffer> findConversionOffer(ConversionKind kind, std::int32_t cost);

}  // namespace rules
