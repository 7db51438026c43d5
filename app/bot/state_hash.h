#pragma once

#include <cstdint>
#include <string>

namespace app {

class RunObserver;

// A fingerprint of where a game stands: the player's values (sheet, health, place), the run's
// money, level and difficulty, the kills seen and the frame count, as 16 hex digits. Two plays
// with the same hash at the same frame stand in the same place to the last bit of each value.
std::string stateHash(std::int64_t frame, const RunObserver& observer);

}  // namespace app
