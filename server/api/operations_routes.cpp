#include "server/api/routes.h"
#include "server/core/service_error.h"

namespace server {

void add_operations_routes(Router& router, Services& services) {
    router.add(open_route("GET", "/healthz", [&services](const RequestContext&) {
        try {
            with_read(services.db, [](Transaction& tx) { return tx.query("SELECT 1"); });
        } catch (const DatabaseError&) {
            throw ServiceError(503, "database_unavailable", "The database does not answer");
        }
        return json_response(R"({"status":"ok"})");
    }));

    router.add(open_route("GET", "/metrics", [&services](const RequestContext&) {
        HttpResponse response;
        response.body = services.metrics_text();
        response.content_type = "text/plain; version=0.0.4";
        return response;
    }));
}

}  // namespace server
