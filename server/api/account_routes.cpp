/*
 * Registers the session routes that add an email login, set the display name and read the account.
 * Each handler acts on context.player_id, which comes from the session, so a body cannot name
 * another player. The lambdas hold services by reference, so it must outlive the router.
 */
#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/json_fields.h"

namespace server {

void add_account_routes(Router& router, Services& services) {
    router.add(session_route(
        "POST", "/v1/account/email",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            services.accounts.add_email_login(context.player_id, text_field(body, "email"),
                                              text_field(body, "password"),
                                              text_field(body, "username"));
            return json_response(nlohmann::json{{"player_id", context.player_id}}.dump());
        },
        Runs::on_slow_workers));

    // Answers with the name that set_display_name returns, not the one in the body, so the client
    // shows what the service reports.
    router.add(session_route(
        "PUT", "/v1/account/display-name",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            std::string name = services.accounts.set_display_name(context.player_id,
                                                                  text_field(body, "display_name"));
            return json_response(nlohmann::json{{"display_name", name}}.dump());
        },
        Runs::on_database_threads));

    // Gives no Runs value, unlike the two routes above, so the default of session_route decides
    // where it runs.
    router.add(session_route("GET", "/v1/account", [&services](const RequestContext& context) {
        AccountInfo info = services.accounts.info(context.player_id);
        return json_response(nlohmann::json{{"player_id", info.player_id},
                                            {"username", text_or_null(info.username)},
                                            {"display_name", text_or_null(info.display_name)},
                                            {"email", text_or_null(info.email)}}
                                 .dump());
    }));
}

}  // namespace server
