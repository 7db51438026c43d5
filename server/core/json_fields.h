#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

// Reading request JSON. Each function throws a 400 ServiceError that names the field and says
// what is wrong with it.

// The body as a JSON object (400 invalid_json when it is not one). A text anywhere in it that
// holds U+0000 is refused with 400 invalid_request naming its field.
nlohmann::json parse_json_object(std::string_view body);

// Whether arrays and objects in the JSON text nest deeper than `max_depth`, found by a scan of
// the text that builds nothing, so that no recursive copy or print ever sees such a value.
// Text that is not JSON is judged only by its brackets outside strings.
bool nests_deeper_than(std::string_view json_text, std::size_t max_depth);

const nlohmann::json& required_field(const nlohmann::json& object, const std::string& key);
std::string text_field(const nlohmann::json& object, const std::string& key);
// A JSON number without a fraction inside int32.
std::int32_t int32_field(const nlohmann::json& object, const std::string& key);
// As int32_field, and not negative.
std::int32_t amount_field(const nlohmann::json& object, const std::string& key);

// The value itself (not a member of an object) as an int32; `name` is used in the message.
std::int32_t as_int32(const nlohmann::json& value, const std::string& name);

// A text as a JSON string, no text as null.
nlohmann::json text_or_null(const std::optional<std::string>& text);

}  // namespace server
