#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/core/service_error.h"

namespace server {

// Each check answers what is wrong with a text, or nothing when it is acceptable.
std::optional<std::string> email_problem(std::string_view email);
std::optional<std::string> password_problem(std::string_view password);
std::optional<std::string> username_problem(std::string_view username);
// Of a display name already normalised (normalized_display_name).
std::optional<std::string> display_name_problem(std::string_view display_name);
std::optional<std::string> device_id_problem(std::string_view device_id);
std::optional<std::string> statistic_name_problem(std::string_view name);

// Lengths are counted in characters.

// The form in which emails and user names are compared: ASCII lower case. Display names have
// a key of their own (display_name_key).
std::string comparison_key(std::string_view text);

// Collects the problems of several fields so the client hears about all of them at once.
class FormProblems {
  public:
    void check(const std::string& field, const std::optional<std::string>& problem);
    // 400 invalid_request naming every field at fault; does nothing when all were fine.
    void throw_if_any() const;

  private:
    ErrorDetails details_;
};

}  // namespace server
