/*
 * Checks the text fields of requests without touching the database. A check returns a phrase that
 * starts with a verb, such as "must be 3 to 20 characters long", and FormProblems puts the field
 * name before it to make the message. The callers gather the results with check for each field and
 * then call throw_if_any once, before they use the values.
 */
#include "server/core/form_rules.h"

#include <algorithm>

#include "server/core/display_names.h"

namespace server {
namespace {

// The cast matters where char is signed: the bytes of non-ASCII UTF-8 characters would be negative
// there and pass for control characters.
bool has_control_character(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Characters, not bytes: the bytes that continue a UTF-8 sequence are not counted.
std::size_t character_count(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx, so "é", stored as 0xC3 0xA9, counts as one
    // character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Both bounds are allowed lengths.
std::optional<std::string> length_problem(std::string_view text, std::size_t least,
                                          std::size_t most) {
    const std::size_t characters = character_count(text);
    if (characters < least || characters > most) {
        return "must be " + std::to_string(least) + " to " + std::to_string(most) +
               " characters long";
    }
    return std::nullopt;
}

// Works on single bytes, so any non-ASCII letter is refused because its bytes are not in the
// allowed set.
std::optional<std::string> name_problem(std::string_view text, std::size_t least,
                                        std::size_t most) {
    if (auto problem = length_problem(text, least, most)) return problem;
    if (!std::all_of(text.begin(), text.end(), is_name_character)) {
        return "may only hold letters, digits, '_', '-' and '.'";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> email_problem(std::string_view email) {
    if (auto problem = length_problem(email, 3, 254)) return problem;
    const auto at = email.find('@');
    const bool one_at =
        at != std::string_view::npos && email.find('@', at + 1) == std::string_view::npos;
    const bool spaceless =
        email.find(' ') == std::string_view::npos && !has_control_character(email);
    if (!one_at || !spaceless || at == 0) return "is not a valid email address";
    const std::string_view domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    // domain.back() is reached only when a dot was found, so the domain is not empty there.
    if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') {
        return "is not a valid email address";
    }
    return std::nullopt;
}

std::optional<std::string> password_problem(std::string_view password) {
    return length_problem(password, 6, 100);
}

std::optional<std::string> username_problem(std::string_view username) {
    return name_problem(username, 3, 20);
}

// The length check must come first: it rules out an empty name, on which front() and back() would
// be undefined. The last check throws std::invalid_argument if the text is not UTF-8.
std::optional<std::string> display_name_problem(std::string_view display_name) {
    if (auto problem = length_problem(display_name, 3, 25)) return problem;
    if (has_control_character(display_name)) return "must not hold control characters";
    if (display_name.front() == ' ' || display_name.back() == ' ') {
        return "must not start or end with a space";
    }
    return display_name_characters_problem(display_name);
}

std::optional<std::string> device_id_problem(std::string_view device_id) {
    if (auto problem = length_problem(device_id, 1, 128)) return problem;
    if (has_control_character(device_id)) return "must not hold control characters";
    return std::nullopt;
}

std::optional<std::string> statistic_name_problem(std::string_view name) {
    return name_problem(name, 1, 64);
}

// Adds 32 to the letters A to Z ('A' 65 becomes 'a' 97) and leaves other bytes alone, so UTF-8
// sequences stay whole and the locale has no say.
std::string comparison_key(std::string_view text) {
    std::string key(text);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
    return key;
}

// Does nothing when there is no problem, so the result of a check can be passed straight in.
void FormProblems::check(const std::string& field, const std::optional<std::string>& problem) {
    if (problem) details_.push_back({field, {*problem}});
}

// Joins the fields with "; " in the order they were checked. front() is valid because check stores
// one problem with each entry.
void FormProblems::throw_if_any() const {
    if (details_.empty()) return;
    std::string message;
    for (const auto& [field, problems] : details_) {
        if (!message.empty()) message += "; ";
        message += field + " " + problems.front();
    }
    throw ServiceError(400, "invalid_request", message, details_);
}

}  // namespace server
