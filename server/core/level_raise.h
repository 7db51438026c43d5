#pragma once

#include <cstdint>
#include <string>

namespace server {

// What asking to raise a stored level to `requested` means. A level at or below the stored one
// is one the player already has (a request sent from a profile that trails the backend): it
// changes nothing and costs nothing. One above is a raise. Further is refused with 409
// level_out_of_reach naming `key`.
enum class LevelRaise { already_there, one_up };
LevelRaise level_raise(const std::string& key, std::int32_t stored, std::int32_t requested);

// Refuses with 409 price_mismatch naming `key` when `offered` is below `price`.
void require_price(const std::string& key, std::int32_t offered, std::int32_t price);

}  // namespace server
