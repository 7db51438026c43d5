#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"

namespace server {

void add_function_routes(Router& router, Services& services) {
    router.add(session_route(
        "POST", "/v1/functions/{name}",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            nlohmann::json params = nlohmann::json::object();
            if (auto found = body.find("params"); found != body.end()) params = *found;
            // Accepted for the client's sake; every run is logged whatever it says.
            if (auto found = body.find("log_event"); found != body.end() && !found->is_boolean()) {
                throw invalid_field("log_event", "must be true or false");
            }
            FunctionAnswer answer =
                services.functions.run(context.player_id, context.path_values.at(0), params,
                                       context.request.idempotency_key);
            return json_response(std::move(answer.body), answer.status);
        },
        Runs::on_database_threads));
}

}  // namespace server
