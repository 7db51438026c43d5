#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

// The game's registry as name and value texts, in declaration order, for the developer
// overlay: numbers as numbers, object entries by the name of the object they point to, and
// "(none)" for empty entries.
std::vector<std::pair<std::string, std::string>> registryRows();

}  // namespace app
