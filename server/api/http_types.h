#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server {

// A request as the API sees it, without the transport's types.
struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::string query;   // the text after '?', not decoded
    std::string body;
    std::string authorization;
    std::optional<std::string> idempotency_key;
    std::string remote_address;
    bool on_operations_listener = false;  // came in on the monitoring network's listener
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

// A 200 answer with a JSON body.
inline HttpResponse json_response(std::string body, int status = 200) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

}  // namespace server
