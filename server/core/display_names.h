#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Display names are shown to other players, so two that look alike must not both exist and none
// may hide characters. Texts are UTF-8; each throws std::invalid_argument for text that is not.

// The name in NFKC form: fullwidth letters become plain ones, a no-break space a space.
std::string normalized_display_name(std::string_view name);

// What is wrong with the characters of a normalised name: invisible, control, direction or
// unassigned characters, or letters of scripts that pass for each other (Latin with Cyrillic).
std::optional<std::string> display_name_characters_problem(std::string_view normalized);

// The key under which look-alike names collide: the case-folded name reduced to the skeleton of
// its confusable characters, so "Admin" and "Аdmin" with a Cyrillic А share one.
std::string display_name_key(std::string_view normalized);

}  // namespace server
