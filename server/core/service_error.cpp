#include "server/core/service_error.h"

#include <nlohmann/json.hpp>

namespace server {

ServiceError invalid_field(const std::string& field, const std::string& problem) {
    return ServiceError(400, "invalid_request", field + " " + problem, {{field, {problem}}});
}

std::string error_body(const ServiceError& error) {
    nlohmann::json details = nlohmann::json::object();
    for (const auto& [field, problems] : error.details())
        details[field] = problems;
    nlohmann::json body = {
        {"error", {{"code", error.code()}, {"message", error.what()}, {"details", details}}}};
    // Messages quote what the client sent, which need not be UTF-8: bytes that are not become
    // U+FFFD rather than making the answer itself fail.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace server
