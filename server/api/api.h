#pragma once

#include <functional>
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

// What the API refuses before a handler runs.
struct ApiLimits {
    RateLimit sign_in;  // per client address
    RateLimit player;   // per signed-in player, whatever the session
    // Per client address, for requests that need the database to learn they have no session
    // (and requests to the open routes other than sign-ins).
    RateLimit anonymous;
    // Deepest nesting of arrays and objects a request body may have.
    std::size_t max_json_depth = 32;
};

// The API without its transport: finds the route, checks the session and the rate limits,
// runs the handler and turns every refusal and fault into an error answer.
class Api {
  public:
    Api(Services& services, ApiLimits limits, std::shared_ptr<spdlog::logger> logger);

    RouteMatch match(const HttpRequest& request) const;
    // Never throws: any fault becomes a 500 answer.
    ApiAnswer handle(const HttpRequest& request, const RouteMatch& match) noexcept;
    // Builds the answer to a request whose route queues its work.
    using AnswerMaker = std::function<ApiAnswer()>;
    // For a matched route with a queued handler: makes handle()'s checks and starts the handler
    // on this thread. `ready` is called once, from any thread (perhaps before this returns),
    // with what builds the answer: run that on the thread that answers the client.
    void start(const HttpRequest& request, const RouteMatch& match,
               std::function<void(AnswerMaker)> ready) noexcept;
    // As start(), with the route's pipelined handler sending its read on `reads`. Answers false,
    // having done nothing, when the request's session was not checked recently: looking it up
    // would wait for the database, which the thread that owns `reads` must not. The answer's
    // maker throws ReadConnectionLost when the read's connection was lost before it was
    // answered: the caller then runs the request another way.
    bool start_pipelined(const HttpRequest& request, const RouteMatch& match, ReadPipeline& reads,
                         std::function<void(AnswerMaker)> ready) noexcept;
    // The answer to a fault that even the error answer could not be built for.
    static HttpResponse fault_response();
    // An answer for a request refused before it reached a route (body too large, shutting down).
    ApiAnswer refuse(const RouteMatch& match, int status, const std::string& code,
                     const std::string& message, int retry_after_seconds = 0);

    std::vector<std::string> route_labels() const;

  private:
    std::size_t index_of(const RouteMatch& match) const;
    // The answer of the route; refusals and faults become error answers.
    HttpResponse respond(const HttpRequest& request, const RouteMatch& match,
                         std::string& player_id);
    // The answer `make` builds; refusals and faults become error answers, logged with the
    // request's method and route.
    HttpResponse answered(const std::string& method, const Route* route, const ResponseMaker& make);
    // The context for the matched route's handler once the rate limits, the session and the
    // body pass; throws the refusal otherwise.
    // Starts the route's queued handler, or with `reads` its pipelined one; false as for
    // start_pipelined.
    bool begin(const HttpRequest& request, const RouteMatch& match, ReadPipeline* reads,
               std::function<void(AnswerMaker)> ready) noexcept;
    // With `cached_sessions_only`, throws SessionNotCached instead of looking a session up.
    RequestContext checked(const HttpRequest& request, const RouteMatch& match,
                           bool cached_sessions_only = false);
    std::string session_player(const HttpRequest& request, bool cached_sessions_only);
    void take_anonymous(const HttpRequest& request);
    void check_body(const HttpRequest& request) const;

    Services& services_;
    Router router_;
    RateLimiter sign_in_limiter_;
    RateLimiter player_limiter_;
    RateLimiter anonymous_limiter_;
    std::size_t max_json_depth_;
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace server
