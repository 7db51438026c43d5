#pragma once

#include <cstddef>

namespace server {

// How much one player may keep on the server, so that no player can make it hold or answer
// without bound. Honest play stays far below each; docs/operations.md names their settings.
struct PlayerLimits {
    std::size_t max_items = 5'000;
    // Longest text parameter of a server function (an item name, an item id).
    std::size_t max_text_param_bytes = 256;
    std::size_t max_user_data_keys = 1'000;
    // Keys and values of one player's user data together.
    std::size_t max_user_data_bytes = 1'000'000;
    // Event-log rows kept per player; older ones are deleted as new ones arrive.
    std::size_t event_log_rows = 1'000;
};

}  // namespace server
