#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/api/http_types.h"
#include "server/api/router.h"
#include "server/api/services.h"
#include "server/core/rate_limiter.h"

namespace spdlog {
class logger;
}

namespace server {

// The answer to one request, with what the request log and the metrics record about it.
struct ApiAnswer {
    HttpResponse response;
    std::size_t route_index = 0;
    std::string route_label;
    std::string player_id;
};

// The API without its transport: finds the route, checks the session and the rate limits,
// runs the handler and turns every refusal and fault into an error answer.
class Api {
  public:
    Api(Services& services, RateLimit sign_in_limit, RateLimit session_limit,
        std::shared_ptr<spdlog::logger> logger);

    RouteMatch match(const HttpRequest& request) const;
    ApiAnswer handle(const HttpRequest& request, const RouteMatch& match);
    // An answer for a request refused before it reached a route (body too large, shutting down).
    ApiAnswer refuse(const RouteMatch& match, int status, const std::string& code,
                     const std::string& message, int retry_after_seconds = 0);

    std::vector<std::string> route_labels() const;

  private:
    std::size_t index_of(const RouteMatch& match) const;
    std::string session_player(const HttpRequest& request);

    Services& services_;
    Router router_;
    RateLimiter sign_in_limiter_;
    RateLimiter session_limiter_;
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace server
