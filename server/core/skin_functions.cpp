#include <nlohmann/json.hpp>

#include "rules/currency_codes.h"
#include "rules/skin_prices.h"
#include "server/core/function_bodies.h"
#include "server/core/server_function_table.h"
#include "server/core/service_error.h"
#include "server/core/user_data.h"

namespace server {
namespace {

const std::string skins_key = "skins";

// The stored skins string in its one form: a digit per skin of the shop, "1" unlocked, "0" not.
// Whatever else an older write left there reads as locked.
std::string stored_skins(const FunctionContext& call) {
    const std::string stored =
        user_data_value(call.tx, call.player_id, skins_key).value_or(std::string());
    std::string skins(static_cast<std::size_t>(rules::skinCount), '0');
    for (std::size_t i = 0; i < skins.size() && i < stored.size(); ++i)
        if (stored[i] > '0' && stored[i] <= '9') skins[i] = '1';
    return skins;
}

}  // namespace

// Takes the skin's gold and marks it unlocked in the skins string, together; a skin unlocked
// already costs nothing again.
nlohmann::json unlock_skin(const FunctionContext& call) {
    const std::int32_t skin = call.params.number("skin");
    if (skin < 0 || skin >= rules::skinCount) {
        throw invalid_field("skin", "is " + std::to_string(skin) + ": the shop holds skins 0 to " +
                                        std::to_string(rules::skinCount - 1));
    }
    std::string skins = stored_skins(call);
    auto& unlocked = skins[static_cast<std::size_t>(skin)];
    if (unlocked == '1') return {{"skins", skins}};
    call.state.debit(std::string(rules::gold), rules::skinPrice(skin));
    unlocked = '1';
    set_user_data_value(call.tx, call.player_id, skins_key, skins);
    return {{"skins", skins}};
}

}  // namespace server
