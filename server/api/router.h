#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/api/http_types.h"

namespace server {

class ReadPipeline;

// What a handler is given: the request, the decoded {placeholders} of its path in pattern
// order, the signed-in player (empty on routes without a session), and for a pipelined
// handler the database connection of the I/O thread that runs it.
struct RequestContext {
    const HttpRequest& request;
    const std::vector<std::string>& path_values;
    std::string player_id;
    ReadPipeline* reads = nullptr;
};

using RouteHandler = std::function<HttpResponse(const RequestContext&)>;

// Builds a queued handler's answer on the thread that answers the client, or throws what went
// wrong (as a handler would).
using ResponseMaker = std::function<HttpResponse()>;
// Takes a queued handler's answer; called once, from any thread.
using ResponseReady = std::function<void(ResponseMaker)>;
// A handler that hands its work to another thread (the SQLite writer) instead of waiting for
// it; the work calls `ready` once done. It throws, without calling `ready`, only what it
// refuses before queueing anything.
using QueuedRouteHandler = std::function<void(const RequestContext&, ResponseReady ready)>;

// Where a route's handler runs.
enum class Runs {
    on_io_thread,         // quick reads and queued work: started by the thread that read the
                          // request
    on_database_threads,  // waits for a write transaction to commit
    on_slow_workers,      // hashes a password or asks an outside service
};

// Which listener serves a route: the public one, the monitoring network's, or both.
enum class Listeners { public_only, operations_only, both };

struct Route {
    std::string method;
    std::string pattern;  // e.g. "/v1/stats/{name}"; also the route's label in logs and metrics
    RouteHandler handler;
    QueuedRouteHandler queued;  // set instead of `handler` by a route that queues its work
    // Set beside `handler` by a quick read that an I/O thread can also send on a database
    // connection of its own without waiting (PostgreSQL): it answers as `handler` does.
    QueuedRouteHandler pipelined;
    bool needs_session = false;
    bool is_sign_in = false;  // limited per client address
    Runs runs = Runs::on_io_thread;
    Listeners listeners = Listeners::public_only;
    std::vector<std::string> segments;  // the pattern split at '/', filled by Router::add
};

struct RouteMatch {
    const Route* route = nullptr;  // null when nothing matched
    std::vector<std::string> path_values;
    std::vector<std::string> allowed_methods;  // filled when the path matched another method
};

// A route that needs a signed-in player.
Route session_route(std::string method, std::string pattern, RouteHandler handler,
                    Runs runs = Runs::on_io_thread);
// A route anyone may call.
Route open_route(std::string method, std::string pattern, RouteHandler handler,
                 Runs runs = Runs::on_io_thread);

class Router {
  public:
    void add(Route route);
    RouteMatch match(std::string_view method, std::string_view path) const;
    const std::vector<Route>& routes() const { return routes_; }

  private:
    std::vector<Route> routes_;
};

// Decodes %XX escapes; false when an escape is malformed.
bool percent_decode(std::string_view text, std::string& decoded);

}  // namespace server
