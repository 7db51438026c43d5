#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace server {

// Problems found with single request fields: field -> the texts describing what is wrong.
using ErrorDetails = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A refusal the client is told about: the HTTP status, a stable code, a sentence for the player
// and the fields at fault. Anything else thrown while serving a request is a fault of ours.
class ServiceError : public std::runtime_error {
  public:
    ServiceError(int status, std::string code, const std::string& message,
                 ErrorDetails details = {})
        : std::runtime_error(message),
          status_(status),
          code_(std::move(code)),
          details_(std::move(details)) {}

    int status() const { return status_; }
    const std::string& code() const { return code_; }
    const ErrorDetails& details() const { return details_; }
    // Seconds the client should wait before trying again (429, locked accounts).
    std::optional<int> retry_after() const { return retry_after_; }
    ServiceError&& with_retry_after(int seconds) && {
        retry_after_ = seconds;
        return std::move(*this);
    }

  private:
    int status_;
    std::string code_;
    ErrorDetails details_;
    std::optional<int> retry_after_;
};

// 400 invalid_request for one field: message "<field> <problem>", details {field: [problem]}.
ServiceError invalid_field(const std::string& field, const std::string& problem);

// The JSON answer body of an error: {"error":{"code","message","details"}}. Never throws for
// texts that are not UTF-8: their invalid bytes are replaced.
std::string error_body(const ServiceError& error);

}  // namespace server
