/*
 * Pins what a currency conversion yields and how an offer is looked up. The amounts are checked
 * against a table of kind, tier and highest difficulty, and the lookup against the
 * conversionOffers table itself. Each kind must also map to its fixed function name and currency
 * code.
 */
#include "rules/conversion_offers.h"

#include <gtest/gtest.h>

#include <limits>

namespace rules {
namespace {

TEST(ConversionAmount, GrowsWithTierAndHighestDifficulty) {
    struct Case {
        ConversionKind kind;
        int32_t tier;
        int32_t highest;
        int32_t amount;
    };
    // Energy stays at 5 whatever the difficulty. Scrap is 4 per difficulty, with 0 counted as 1,
    // so 6 gives 24. Money at 6 and 10 is fifty times what levelMoneyReward pays there (21 and
    // 27), and tier 2 doubles 1050 to 2100. The last case would overflow and must stop at the
    // largest int32_t.
    const Case cases[] = {
        {ConversionKind::energy, 1, 0, 5},
        {ConversionKind::energy, 1, 40, 5},
        {ConversionKind::money, 1, 0, 650},
        {ConversionKind::money, 1, 6, 1050},
        {ConversionKind::money, 1, 10, 1350},
        {ConversionKind::money, 2, 6, 2100},
        {ConversionKind::scrap, 1, 0, 4},
        {ConversionKind::scrap, 1, 1, 4},
        {ConversionKind::scrap, 1, 6, 24},
        {ConversionKind::scrap, 1, 10, 40},
        {ConversionKind::money, 8, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conversionAmount({c.kind, c.tier, 30}, c.highest), c.amount)
            << conversionFunction(c.kind) << " tier " << c.tier << " at H " << c.highest;
}

TEST(ConversionOffers, AreFoundByKindAndCostAndNameTheirFunctionAndCurrency) {
    for (const ConversionOffer& offer : conversionOffers) {
        // Kind and cost together must identify an offer: if two shared both but differed in tier,
        // the lookup could return only one and the tier check would fail for the other.
        const auto found = findConversionOffer(offer.kind, offer.cost);
        // Ends the test on an empty result, which the next line would otherwise dereference.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->tier, offer.tier);
    }
    EXPECT_FALSE(findConversionOffer(ConversionKind::money, 0));
    EXPECT_EQ(conversionFunction(ConversionKind::energy), "BuyEnergy");
    EXPECT_EQ(conversionCurrency(ConversionKind::energy), "EN");
    EXPECT_EQ(conversionFunction(ConversionKind::money), "BuyMoney");
    EXPECT_EQ(conversionCurrency(ConversionKind::money), "MO");
    EXPECT_EQ(conversionFunction(ConversionKind::scrap), "BuyScrap");
    EXPECT_EQ(conversionCurrency(ConversionKind::scrap), "SC");
}

}  // namespace
}  // namespace rules
