/*
 * Turns a request body into a JSON object and reads typed fields out of it, refusing bad input by
 * throwing. The field readers build on each other: amount_field on int32_field, and both
 * int32_field and text_field on required_field, so a missing key gives the same message whichever
 * reader is used. nests_deeper_than works on the raw text and needs no parsed value.
 */
#include "server/core/json_fields.h"

#include <limits>
#include <utility>
#include <vector>

#include "server/core/service_error.h"

namespace server {
namespace {

const std::string int32_range = "must be a whole number from -2147483648 to 2147483647";

}  // namespace

namespace {

// Refuses a text holding U+0000: one store would cut it there, another keep it whole, so both
// refuse it alike. `field` names where it was found, as dotted keys from the body's top.
void refuse_nul_characters(const nlohmann::json& body) {
    // A list of values still to visit takes the place of recursion, so deep nesting costs heap
    // memory, not call stack. The pointers lead into `body`, which must stay unchanged meanwhile.
    std::vector<std::pair<const nlohmann::json*, std::string>> pending = {{&body, ""}};
    auto refuse = [](const std::string& field) {
        throw invalid_field(field.empty() ? "body" : field, "must not hold the character U+0000");
    };
    while (!pending.empty()) {
        // Copies the pair, since pop_back destroys the entry.
        auto [value, field] = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            if (value->get_ref<const std::string&>().find('\0') != std::string::npos) {
                refuse(field);
            }
        } else if (value->is_object()) {
            for (const auto& [key, member] : value->items()) {
                // A member "b" inside "a" is named "a.b"; elements of an array, below, keep the
                // name of the array without an index.
                const std::string path = field.empty() ? key : field + "." + key;
                if (key.find('\0') != std::string::npos) refuse(path);
                pending.emplace_back(&member, path);
            }
        } else if (value->is_array()) {
            for (const auto& member : *value)
                pending.emplace_back(&member, field);
        }
    }
}

}  // namespace

nlohmann::json parse_json_object(std::string_view body) {
    // The false turns off parse exceptions: bad text comes back as a discarded value, which is
    // tested next.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        throw ServiceError(400, "invalid_json", "The request body is not valid JSON");
    }
    if (!value.is_object()) {
        throw ServiceError(400, "invalid_json", "The request body must be a JSON object");
    }
    refuse_nul_characters(value);
    return value;
}

bool nests_deeper_than(std::string_view json_text, std::size_t max_depth) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : json_text) {
        if (in_string) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and brackets behind it stay uncounted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With max_depth 1, "[[" reaches depth 2 at the second bracket and answers true
            // without reading on.
            if (++depth > max_depth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// A member that is null counts as present. The reference points into `object`, which must outlive
// it.
const nlohmann::json& required_field(const nlohmann::json& object, const std::string& key) {
    auto found = object.find(key);
    if (found == object.end()) throw invalid_field(key, "is missing");
    return *found;
}

std::string text_field(const nlohmann::json& object, const std::string& key) {
    const auto& value = required_field(object, key);
    if (!value.is_string()) throw invalid_field(key, "must be a text");
    return value.get<std::string>();
}

std::int32_t as_int32(const nlohmann::json& value, const std::string& name) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // is_number_integer is true for unsigned numbers too, so these go first. Comparing as uint64
    // before the cast keeps 4294967295 from turning into -1.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) throw invalid_field(name, int32_range);
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) throw invalid_field(name, int32_range);
        return static_cast<std::int32_t>(number);
    }
    // Reached by non-numbers and by floating-point values, so 5.0 is refused although it is whole.
    throw invalid_field(name, int32_range);
}

std::int32_t int32_field(const nlohmann::json& object, const std::string& key) {
    return as_int32(required_field(object, key), key);
}

std::int32_t amount_field(const nlohmann::json& object, const std::string& key) {
    std::int32_t number = int32_field(object, key);
    if (number < 0) throw invalid_field(key, "must not be negative");
    return number;
}

nlohmann::json text_or_null(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace server
