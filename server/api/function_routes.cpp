#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"

namespace server {

void add_function_routes(Router& router, Services& services) {
    // Where the store has a writer thread of its own, the I/O thread checks the request and hands
    // the run to it, and answers when it calls back; elsewhere a database thread waits for the
    // run's batch.
    Route run =
        session_route("POST", "/v1/functions/{name}", nullptr,
                      services.db.queues_writes() ? Runs::on_io_thread : Runs::on_database_threads);
    run.queued = [&services](const RequestContext& context, ResponseReady ready) {
        auto body = parse_json_object(context.request.body);
        nlohmann::json params = nlohmann::json::object();
        if (auto found = body.find("params"); found != body.end()) params = *found;
        // Accepted for the client's sake; every run is logged whatever it says.
        if (auto found = body.find("log_event"); found != body.end() && !found->is_boolean()) {
            throw invalid_field("log_event", "must be true or false");
        }
        services.functions.start(
            context.player_id, context.path_values.at(0), params, context.request.idempotency_key,
            [ready = std::move(ready)](FunctionAnswer answer, std::exception_ptr failure) {
                ready([answer = std::move(answer), failure] {
                    if (failure) std::rethrow_exception(failure);
                    return json_response(answer.body, answer.status);
                });
            });
    };
    router.add(std::move(run));
}

}  // namespace server
