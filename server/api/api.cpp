/*
 * Turns a matched HTTP request into an answer. match picks the route for the listener, checked
 * applies the rate limits, the session and the body's depth limit before a handler runs, and
 * answered turns failures into error responses. handle does all this in one call. start and
 * start_pipelined go through begin, which gives the handler a callback and hands `ready` a
 * function that builds the answer later. Both ways share the router and the limiters.
 */
#include "server/api/api.h"

#include <spdlog/spdlog.h>

#include "server/api/routes.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"
#include "server/store/database.h"
#include "server/store/read_pipeline.h"

namespace server {
namespace {

// A session that only the database could confirm, where the database must not be waited for.
struct SessionNotCached {};

HttpResponse error_response(const ServiceError& error) {
    HttpResponse response = json_response(error_body(error), error.status());
    if (error.retry_after()) {
        response.headers.emplace_back("Retry-After", std::to_string(*error.retry_after()));
    }
    return response;
}

// Names a repeated method once: GET, POST, GET gives "GET, POST".
std::string joined(const std::vector<std::string>& methods) {
    std::string text;
    for (const auto& method : methods) {
        if (text.find(method) != std::string::npos) continue;
        text += (text.empty() ? "" : ", ") + method;
    }
    return text;
}

}  // namespace

Api::Api(Services& services, ApiLimits limits, std::shared_ptr<spdlog::logger> logger)
    : services_(services),
      sign_in_limiter_(limits.sign_in),
      player_limiter_(limits.player),
      anonymous_limiter_(limits.anonymous),
      max_json_depth_(limits.max_json_depth),
      logger_(std::move(logger)) {
    // The order of these calls fixes the order of router_.routes(), by which index_of and
    // route_labels both number the routes. A RouteMatch points into that list, so routes belong
    // here, before the first match.
    add_auth_routes(router_, services);
    add_account_routes(router_, services);
    add_profile_routes(router_, services);
    add_function_routes(router_, services);
    add_social_routes(router_, services);
    add_operations_routes(router_, services);
}

std::vector<std::string> Api::route_labels() const {
    std::vector<std::string> labels;
    for (const auto& route : router_.routes())
        labels.push_back(route.method + " " + route.pattern);
    return labels;
}

// A route that this listener does not serve comes back as an empty match, without allowed methods,
// so the client gets the 404 of an unknown path and not a 405.
RouteMatch Api::match(const HttpRequest& request) const {
    RouteMatch match = router_.match(request.method, request.path);
    // For operations_only the inner comparison is true, so the request must have come in on the
    // operations listener; for the other single-listener value it must not have.
    if (match.route && match.route->listeners != Listeners::both &&
        (match.route->listeners == Listeners::operations_only) != request.on_operations_listener) {
        return RouteMatch{};  // not served on this listener
    }
    return match;
}

// Unmatched requests get the index one past the last route: with 30 routes, 0 to 29 are routes and
// 30 is unmatched. A table kept by this index needs one slot more than route_labels has entries.
std::size_t Api::index_of(const RouteMatch& match) const {
    if (!match.route) return router_.routes().size();
    return static_cast<std::size_t>(match.route - router_.routes().data());
}

// Counts the request against its remote address. Routes without a session, requests without a
// usable Bearer header and tokens missing from the cache all draw on this one allowance.
void Api::take_anonymous(const HttpRequest& request) {
    if (auto wait = anonymous_limiter_.take(request.remote_address)) {
        throw ServiceError(429, "rate_limited",
                           "Too many requests without a known session from this address; wait a "
                           "moment and try again")
            .with_retry_after(*wait);
    }
}

// Finds the player behind a Bearer token, trying the cache before the database. With
// cached_sessions_only a cache miss throws SessionNotCached before this method charges a limiter,
// so trying the request again another way does not count it twice here.
std::string Api::session_player(const HttpRequest& request, bool cached_sessions_only) {
    constexpr std::string_view scheme = "Bearer ";
    const std::string& header = request.authorization;
    // A header no longer than the scheme carries no token, so a bare "Bearer " is refused here as
    // well.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        take_anonymous(request);
        throw ServiceError(401, "unauthorized",
                           "Sign in first: this request needs an Authorization: Bearer session "
                           "token");
    }
    const std::string token = header.substr(scheme.size());
    auto player = services_.sessions.cached_player_for(token);
    if (!player && cached_sessions_only) throw SessionNotCached{};
    if (!player) {
        // Each look-up costs the database: an address gets only so many.
        take_anonymous(request);
        player = services_.sessions.player_for(token);
    }
    if (!player) {
        throw ServiceError(401, "unauthorized",
                           "The session token is unknown or has expired; sign in again");
    }
    // Charged only once the session is confirmed, so the limit follows the player across addresses
    // and unknown tokens use up no player's allowance.
    if (auto wait = player_limiter_.take(*player)) {
        throw ServiceError(429, "rate_limited", "Too many requests; wait a moment and try again")
            .with_retry_after(*wait);
    }
    return *player;
}

// Runs before the handler parses the body, so one nested too deeply is answered with 400 and never
// reaches the handler.
void Api::check_body(const HttpRequest& request) const {
    if (nests_deeper_than(request.body, max_json_depth_)) {
        const std::string problem =
            "nests arrays and objects deeper than the limit of " + std::to_string(max_json_depth_);
        throw ServiceError(400, "invalid_json", "The request body " + problem,
                           {{"body", {problem}}});
    }
}

// The body is a fixed literal, so it needs nothing from the failure that led here and tells the
// client nothing about it.
HttpResponse Api::fault_response() {
    return json_response(
        R"({"error":{"code":"internal_error","message":"The server failed to handle this request","details":{}}})",
        500);
}

// The index and label are set before respond runs, so they normally stand even when the catch-all
// answers. respond fills player_id before calling the handler, so a handler's failure is still
// tied to its player.
ApiAnswer Api::handle(const HttpRequest& request, const RouteMatch& match) noexcept {
    ApiAnswer answer;
    try {
        answer.route_index = index_of(match);
        answer.route_label = match.route ? match.route->pattern : "unmatched";
        answer.response = respond(request, match, answer.player_id);
    } catch (...) {
        answer.response = fault_response();
    }
    return answer;
}

// Without a pipeline the session may be looked up in the database, so SessionNotCached is not
// thrown and the result of begin can be dropped. The match must hold a route.
void Api::start(const HttpRequest& request, const RouteMatch& match,
                std::function<void(AnswerMaker)> ready) noexcept {
    begin(request, match, nullptr, std::move(ready));
}

// Returns false when the session is not in the cache; `ready` has not been called then, and the
// caller must serve the request another way, such as through start. The match must hold a route
// with a pipelined handler.
bool Api::start_pipelined(const HttpRequest& request, const RouteMatch& match, ReadPipeline& reads,
                          std::function<void(AnswerMaker)> ready) noexcept {
    return begin(request, match, &reads, std::move(ready));
}

bool Api::begin(const HttpRequest& request, const RouteMatch& match, ReadPipeline* reads,
                std::function<void(AnswerMaker)> ready) noexcept {
    // The answer is built after the request is gone: it keeps copies of what it names.
    auto answer_with = [this, method = request.method, route = match.route, index = index_of(match),
                        ready = std::move(ready)](const std::string& player_id,
                                                  ResponseMaker make) {
        // Captures this and route as plain pointers, so the Api must outlive each AnswerMaker it
        // hands out.
        ready([this, method, route, index, player_id, make = std::move(make)] {
            ApiAnswer answer;
            answer.route_index = index;
            answer.route_label = route->pattern;
            answer.player_id = player_id;
            answer.response = answered(method, route, make);
            return answer;
        });
    };
    std::string player_id;
    try {
        RequestContext context = checked(request, match, reads != nullptr);
        context.reads = reads;
        player_id = context.player_id;
        const QueuedRouteHandler& handler = reads ? match.route->pipelined : match.route->queued;
        handler(context, [answer_with, player_id](ResponseMaker make) {
            answer_with(player_id, std::move(make));
        });
    } catch (const SessionNotCached&) {
        return false;
    } catch (...) {
        // Keeps a failure of the checks or the handler and rethrows it inside answered, so it
        // becomes the same error response that handle would give. player_id is still empty if
        // checked threw.
        answer_with(player_id, [failure = std::current_exception()]() -> HttpResponse {
            std::rethrow_exception(failure);
        });
    }
    return true;
}

// Needs a matched route. Sign-in routes draw on the sign-in limiter, other routes without a
// session on the anonymous one, and session routes are charged in session_player. The body is
// scanned last, so a caller refused earlier costs no scan.
RequestContext Api::checked(const HttpRequest& request, const RouteMatch& match,
                            bool cached_sessions_only) {
    const Route& route = *match.route;
    if (route.is_sign_in) {
        if (auto wait = sign_in_limiter_.take(request.remote_address)) {
            throw ServiceError(429, "rate_limited",
                               "Too many sign-ins from this address; wait a moment and try "
                               "again")
                .with_retry_after(*wait);
        }
    }
    if (!route.is_sign_in && !route.needs_session) take_anonymous(request);
    RequestContext context{request, match.path_values, {}};
    if (route.needs_session) context.player_id = session_player(request, cached_sessions_only);
    check_body(request);
    return context;
}

// Everything runs inside answered, so the 404 and the errors of checked take the same path as
// those of the handler.
HttpResponse Api::respond(const HttpRequest& request, const RouteMatch& match,
                          std::string& player_id) {
    return answered(request.method, match.route, [&] {
        if (!match.route) {
            // The path exists under other methods. The response is built here instead of thrown
            // because it also needs the Allow header.
            if (!match.allowed_methods.empty()) {
                HttpResponse response = error_response(
                    ServiceError(405, "method_not_allowed",
                                 request.method + " is not allowed on " + request.path + "; use " +
                                     joined(match.allowed_methods)));
                response.headers.emplace_back("Allow", joined(match.allowed_methods));
                return response;
            }
            throw ServiceError(404, "not_found", "No route " + request.method + " " + request.path);
        }
        const RequestContext context = checked(request, match);
        player_id = context.player_id;
        return match.route->handler(context);
    });
}

// Runs make and turns its exceptions into responses. The specific handlers must stay ahead of
// std::exception, which would otherwise take those derived from it. Anything else thrown leaves
// this method: handle catches it, but an AnswerMaker passes it to its caller.
HttpResponse Api::answered(const std::string& method, const Route* route,
                           const ResponseMaker& make) {
    const char* label = route ? route->pattern.c_str() : "unmatched";
    try {
        return make();
    } catch (const ReadConnectionLost&) {
        throw;  // for the caller of start_pipelined, which reads another way
    } catch (const ServiceError& error) {
        return error_response(error);
    } catch (const DatabaseError& error) {
        // Unavailable and busy may pass, so they give a 503 with a one-second wait; other kinds
        // give a plain 500. Both are logged.
        const bool unavailable = error.kind() == DatabaseError::Kind::unavailable ||
                                 error.kind() == DatabaseError::Kind::busy;
        logger_->error("{} {} failed: {}", method, label, error.what());
        if (!unavailable) return fault_response();
        return error_response(ServiceError(503, "database_unavailable",
                                           "The database cannot be reached or cannot store "
                                           "anything now; nothing was changed, try again shortly")
                                  .with_retry_after(1));
    } catch (const std::exception& fault) {
        // The cause stays in our log; the client learns only that nothing was changed.
        logger_->error("{} {} failed: {}", method, label, fault.what());
        return fault_response();
    }
}

// Builds an error answer without running checks or a handler, so no limiter is charged and
// player_id stays empty. A wait of 0 or less sends no Retry-After header.
ApiAnswer Api::refuse(const RouteMatch& match, int status, const std::string& code,
                      const std::string& message, int retry_after_seconds) {
    ApiAnswer answer;
    answer.route_index = index_of(match);
    answer.route_label = match.route ? match.route->pattern : "unmatched";
    ServiceError error(status, code, message);
    if (retry_after_seconds > 0) error = std::move(error).with_retry_after(retry_after_seconds);
    answer.response = error_response(error);
    return answer;
}

}  // namespace server
