/*
 * Registers a health check that proves the database can commit, and the page that hands out the
 * metrics text. The health route is served on both listeners and waits on a database thread; the
 * metrics route keeps to the operations listener.
 */
#include "server/api/routes.h"
#include "server/core/clock.h"
#include "server/core/service_error.h"

namespace server {

void add_operations_routes(Router& router, Services& services) {
    // Healthy means a write commits: a database that answers reads but has a full disk or has
    // turned read-only is not.
    Route health = open_route(
        "GET", "/healthz",
        [&services](const RequestContext&) {
            try {
                with_write(services.db, [](Transaction& tx) {
                    // The fixed id makes repeated checks overwrite one row, so the table does not
                    // grow.
                    tx.execute(
                        "INSERT INTO health_checks (id, checked_at) VALUES (1, $1) "
                        "ON CONFLICT (id) DO UPDATE SET checked_at = excluded.checked_at",
                        {unix_millis()});
                });
            } catch (const DatabaseError&) {
                // Other exceptions pass through unchanged; a DatabaseError becomes a 503 that asks
                // the client to retry.
                throw ServiceError(503, "database_unavailable",
                                   "The database cannot commit a write")
                    .with_retry_after(1);
            }
            return json_response(R"({"status":"ok"})");
        },
        Runs::on_database_threads);
    // Routes start as public_only, so this has to be set before the route is moved into the
    // router.
    health.listeners = Listeners::both;
    router.add(std::move(health));

    Route metrics = open_route("GET", "/metrics", [&services](const RequestContext&) {
        HttpResponse response;
        response.body = services.metrics_text();
        response.content_type = "text/plain; version=0.0.4";
        return response;
    });
    metrics.listeners = Listeners::operations_only;
    router.add(std::move(metrics));
}

}  // namespace server
