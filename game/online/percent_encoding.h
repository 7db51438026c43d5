#pragma once

#include <string>
#include <string_view>

namespace game {

// Percent-encodes every byte but the unreserved characters (A-Z a-z 0-9 - . _ ~), so a text is
// safe as one URL path segment, query value or form value.
std::string percentEncoded(std::string_view text);

}  // namespace game
