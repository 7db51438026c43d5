/*
 * Builds the whole service in start() and takes it down in stop(). start() makes each part from
 * those before it in a local Parts, opens the listener once the database, the services and the
 * pools exist, starts the maintenance thread and then stores the result in parts_. A null parts_
 * therefore means not running, which start(), stop() and metrics_port() test. stop() ends the HTTP
 * server, the pools and the maintenance thread before it closes the database.
 */
#include "server/server.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/api/api.h"
#include "server/api/http_server.h"
#include "server/api/metrics.h"
#include "server/core/worker_pool.h"
#include "server/store/read_pipeline.h"

namespace server {
namespace {

// The worker threads the setting asks for: 0 is one per core the server may run on.
int worker_thread_count(int setting) {
    if (setting < 0) {
        throw std::invalid_argument("worker threads must be 0 (one per core) or more, got " +
                                    std::to_string(setting));
    }
    if (setting > 0) return setting;
    return usable_cores();
}

}  // namespace

// Built by start(), in dependency order; destroyed in reverse.
struct Server::Parts {
    std::unique_ptr<Database> db;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<Sessions> sessions;
    std::unique_ptr<Accounts> accounts;
    std::unique_ptr<ServerFunctions> functions;
    std::unique_ptr<FacebookIdentity> facebook;
    std::unique_ptr<Services> services;
    std::unique_ptr<Api> api;
    std::unique_ptr<Metrics> metrics;
    std::unique_ptr<WorkerPool> workers;
    std::unique_ptr<WorkerPool> database_threads;
    std::unique_ptr<HttpServer> http;

    // Must be joined before Parts is destroyed, as destroying a joinable std::thread terminates
    // the process. start() therefore creates it after http->start(), which may throw.
    std::thread maintenance;
    std::mutex maintenance_mutex;
    std::condition_variable maintenance_wake;
    bool maintenance_stop = false;
};

Server::Server(Settings settings, std::shared_ptr<spdlog::logger> logger)
    : settings_(std::move(settings)), logger_(std::move(logger)) {
    // A logger with a null sink stands in for a missing one, so logger_ is used without a test.
    if (!logger_) {
        logger_ = std::make_shared<spdlog::logger>("prismfall-server",
                                                   std::make_shared<spdlog::sinks::null_sink_mt>());
    }
}

Server::~Server() {
    stop();
}

std::uint16_t Server::start() {
    if (parts_) throw std::logic_error("the server is already started");
    // Parsed first, so a malformed address is reported before the database is opened.
    const ListenAddress listen = parse_listen_address(settings_.listen);
    auto parts = std::make_unique<Parts>();
    parts->db = open_database(settings_.database, settings_.database_options);
    parts->hasher = std::make_unique<PasswordHasher>(settings_.password_cost);
    parts->sessions = std::make_unique<Sessions>(*parts->db, settings_.session_lifetime);
    parts->accounts =
        std::make_unique<Accounts>(*parts->db, *parts->sessions, *parts->hasher, settings_.lockout);
    parts->functions = std::make_unique<ServerFunctions>(
        *parts->db, settings_.currencies, settings_.idempotency_retention, settings_.player_limits,
        settings_.earning);
    parts->facebook = std::make_unique<FacebookIdentity>(settings_.facebook);
    parts->services = std::make_unique<Services>(Services{*parts->db,
                                                          *parts->sessions,
                                                          *parts->accounts,
                                                          *parts->functions,
                                                          *parts->facebook,
                                                          settings_.title_id,
                                                          settings_.player_limits,
                                                          {}});
    parts->api =
        std::make_unique<Api>(*parts->services,
                              ApiLimits{settings_.sign_in_limit, settings_.player_limit,
                                        settings_.anonymous_limit, settings_.max_json_depth},
                              logger_);
    parts->metrics = std::make_unique<Metrics>(parts->api->route_labels());
    // Set only now because of a circle: Metrics takes its labels from the Api, and the Api is
    // built on the services. The raw pointers stay good when parts moves to parts_, since the
    // owner changes and not the objects.
    parts->services->metrics_text = [metrics = parts->metrics.get(), db = parts->db.get()] {
        return metrics->render(db->statistics());
    };
    parts->workers =
        std::make_unique<WorkerPool>(worker_thread_count(settings_.worker_threads),
                                     settings_.worker_queue, settings_.worker_queue_per_address);
    // No share per owner is passed, so it is 0 and only database_queue bounds this pool.
    parts->database_threads =
        std::make_unique<WorkerPool>(settings_.database_threads, settings_.database_queue);

    HttpServerOptions http;
    http.host = listen.host;
    http.port = listen.port;
    http.io_threads = settings_.io_threads;
    http.max_body_bytes = settings_.max_body_bytes;
    http.max_header_bytes = settings_.max_header_bytes;
    http.max_connections = settings_.max_connections;
    http.max_connections_per_address = settings_.max_connections_per_address;
    http.idle_timeout = settings_.idle_timeout;
    http.request_timeout = settings_.request_timeout;
    http.shutdown_grace = settings_.shutdown_grace;
    http.reads_on_database_threads = parts->db->dialect() == Dialect::postgresql;
    http.open_read_pipeline = [db = parts->db.get()](boost::asio::io_context& loop) {
        return db->open_read_pipeline(loop);
    };
    if (!settings_.metrics_listen.empty()) {
        const ListenAddress metrics = parse_listen_address(settings_.metrics_listen);
        http.operations_listener = true;
        http.operations_host = metrics.host;
        http.operations_port = metrics.port;
    }
    parts->http = std::make_unique<HttpServer>(
        http, *parts->api, WorkerPools{*parts->workers, *parts->database_threads}, *parts->metrics,
        logger_);
    const std::uint16_t port = parts->http->start();

    // parts is moved from below while the thread may already run, so the thread keeps a plain
    // pointer to the Parts object, whose address does not change.
    Parts* raw = parts.get();
    parts->maintenance = std::thread([this, raw] {
        std::unique_lock lock(raw->maintenance_mutex);
        // wait_for() answers false when the interval passes without maintenance_stop, which runs a
        // purge, and true once it is set, which ends the loop. The first purge thus comes one
        // interval after the start. The mutex is held during a purge, so stop() waits for one
        // under way.
        while (!raw->maintenance_wake.wait_for(lock, settings_.maintenance_interval,
                                               [raw] { return raw->maintenance_stop; })) {
            // An exception leaving the thread would terminate the process; caught here, it costs
            // the rest of this round, and the next interval tries again.
            try {
                auto sessions = raw->sessions->purge_expired();
                auto keys = raw->functions->purge_idempotency_keys();
                auto failures = raw->accounts->purge_sign_in_failures();
                logger_->debug(
                    "maintenance removed {} sessions, {} idempotency keys and {} sign-in "
                    "failure records",
                    sessions, keys, failures);
            } catch (const std::exception& error) {
                logger_->warn("maintenance failed: {}", error.what());
            }
        }
    });

    parts_ = std::move(parts);
    // A host with a colon is IPv6 and lost its brackets in the parse: "[::1]:0" bound to port
    // 40000 reads "[::1]:40000".
    address_ =
        (listen.host.find(':') != std::string::npos ? "[" + listen.host + "]" : listen.host) + ":" +
        std::to_string(port);
    return port;
}

void Server::stop() {
    if (!parts_) return;
    // The HTTP server stops before the pools, whose stop() then runs the jobs still queued while
    // the database exists.
    parts_->http->stop();
    parts_->workers->stop();
    parts_->database_threads->stop();
    {
        std::lock_guard lock(parts_->maintenance_mutex);
        // Set under the mutex: otherwise the thread could test the flag, miss the notification and
        // sleep for another whole interval.
        parts_->maintenance_stop = true;
    }
    parts_->maintenance_wake.notify_all();
    parts_->maintenance.join();
    // Writes still queued finish first, while the I/O contexts their answers go to still exist
    // (stopped: the answers are dropped with them).
    parts_->db.reset();
    parts_.reset();
}

std::string Server::address() const {
    return address_;
}

std::uint16_t Server::metrics_port() const {
    return parts_ ? parts_->http->operations_port() : 0;
}

}  // namespace server
