/*
 * Registers the routes that turn credentials into a session, and the one that extends a session.
 * Each handler parses the JSON body, passes its fields to the account service and answers with the
 * resulting session; refresh instead works from the Authorization header alone. Device sign-in
 * finishes through a callback, while the others return their answer directly. Bad input and
 * refusals leave as exceptions, which the API layer turns into error answers.
 */
#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"

namespace server {
namespace {

HttpResponse signed_in(const SignInResult& result) {
    return json_response(nlohmann::json{{"session_token", result.session_token},
                                        {"player_id", result.player_id},
                                        {"newly_created", result.newly_created}}
                             .dump());
}

// The flag sets these routes apart from other open routes, which count against a different rate
// limit. `handler` may be null when the caller sets `queued` afterwards.
Route sign_in_route(std::string pattern, RouteHandler handler, Runs runs) {
    Route route = open_route("POST", std::move(pattern), std::move(handler), runs);
    route.is_sign_in = true;
    return route;
}

}  // namespace

// The handlers keep a reference to `services`, so it must outlive the router.
void add_auth_routes(Router& router, Services& services) {
    // Where the store has a writer thread of its own, the I/O thread hands it the session and
    // answers when it calls back; elsewhere a database thread waits for the commit.
    Route device =
        sign_in_route("/v1/auth/device", nullptr,
                      services.db.queues_writes() ? Runs::on_io_thread : Runs::on_database_threads);
    device.queued = [&services](const RequestContext& context, ResponseReady ready) {
        auto body = parse_json_object(context.request.body);
        // The body is parsed and the field read before this call, so if either throws, no sign-in
        // has started and `ready` has not been called.
        services.accounts.sign_in_with_device(
            text_field(body, "device_id"),
            [ready = std::move(ready)](SignInResult result, std::exception_ptr failure) {
                // This inner function runs later, on the thread that answers the client. The
                // failure is carried there and rethrown, because an exception thrown in the
                // service's callback would not reach the code that builds error answers.
                ready([result = std::move(result), failure] {
                    if (failure) std::rethrow_exception(failure);
                    return signed_in(result);
                });
            });
    };
    router.add(std::move(device));

    router.add(sign_in_route(
        "/v1/auth/email",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            return signed_in(services.accounts.sign_in_with_email(text_field(body, "email"),
                                                                  text_field(body, "password"),
                                                                  context.request.remote_address));
        },
        Runs::on_slow_workers));

    router.add(sign_in_route(
        "/v1/auth/register",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            return signed_in(services.accounts.register_account(text_field(body, "email"),
                                                                text_field(body, "password"),
                                                                text_field(body, "username")));
        },
        Runs::on_slow_workers));

    router.add(sign_in_route(
        "/v1/auth/facebook",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            const std::string token = text_field(body, "access_token");
            const std::string title = text_field(body, "title_id");
            // Checked before the token is used, so a request meant for another title is refused
            // without a Facebook look-up. With both fields wrong, the client hears about
            // `title_id` first.
            if (title != services.title_id) {
                throw invalid_field("title_id", "must be this server's title id \"" +
                                                    services.title_id + "\", not \"" + title +
                                                    "\"");
            }
            if (token.empty()) throw invalid_field("access_token", "must not be empty");
            return signed_in(
                services.accounts.sign_in_with_facebook(services.facebook.user_for(token)));
        },
        Runs::on_slow_workers));

    router.add(session_route(
        "POST", "/v1/auth/refresh",
        [&services](const RequestContext& context) {
            // Drops the first 7 characters, so "Bearer abc" gives "abc". Only the length is used
            // here: the prefix itself is not compared, and a header shorter than 7 characters
            // makes substr throw.
            const std::string token =
                context.request.authorization.substr(std::string_view("Bearer ").size());
            if (!services.sessions.extend(token)) {
                throw ServiceError(401, "unauthorized",
                                   "The session token is unknown or has expired; sign in again");
            }
            return json_response(
                nlohmann::json{{"expires_in_s", services.sessions.lifetime().count()}}.dump());
        },
        Runs::on_database_threads));
}

}  // namespace server
