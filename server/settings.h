#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "server/core/accounts.h"
#include "server/core/earning_limits.h"
#include "server/core/facebook_identity.h"
#include "server/core/password_hasher.h"
#include "server/core/player_limits.h"
#include "server/core/rate_limiter.h"
#include "server/store/database.h"

namespace server {

// Everything the server can be told. The executable fills it from its command line, a settings
// file and the environment; an embedding program fills it directly.
struct Settings {
    std::string listen = "127.0.0.1:8080";  // HOST:PORT; port 0 picks a free port
    // Where /metrics is served, apart from the players' port; empty: nowhere. The executable
    // defaults to 127.0.0.1:9464; an embedding program picks its own.
    std::string metrics_listen;
    std::string database = "sqlite:prismfall.sqlite3";
    DatabaseOptions database_options;

    int io_threads = 4;
    // Password hashing and identity-service calls; 0: one per core, since hashing is what they
    // mostly do and a sign-in's wait is its queue.
    int worker_threads = 0;
    std::size_t worker_queue = 1024;
    // Jobs one client address may have waiting for the workers; the addresses take turns.
    std::size_t worker_queue_per_address = 8;
    // Threads that wait for the database (writes; on PostgreSQL also reads). Many, so that
    // SQLite commits big groups and PostgreSQL has many statements under way.
    int database_threads = 64;
    std::size_t database_queue = 8192;
    std::size_t max_body_bytes = 64 * 1024;
    // Largest request header, and largest trailer of a chunked body.
    std::size_t max_header_bytes = 16 * 1024;
    // Connections open at once, from all clients and from one client address.
    std::size_t max_connections = 10'000;
    std::size_t max_connections_per_address = 256;
    // Deepest nesting of arrays and objects in a request body.
    std::size_t max_json_depth = 32;
    std::chrono::milliseconds idle_timeout{60'000};
    std::chrono::milliseconds request_timeout{10'000};
    std::chrono::milliseconds shutdown_grace{10'000};

    std::chrono::seconds session_lifetime{24 * 3600};
    PasswordCost password_cost;
    LockoutRule lockout;
    RateLimit sign_in_limit{10, 60};   // per client address
    RateLimit player_limit{100, 200};  // per player, whatever the session
    // Per client address: requests that need a database look-up to find their session, and
    // requests to the open routes other than sign-ins.
    RateLimit anonymous_limit{20, 100};
    PlayerLimits player_limits;
    FacebookSettings facebook;
    std::string title_id = "prismfall";
    std::vector<std::string> currencies = {"CC", "MO", "EN", "SC", "GO"};
    std::chrono::seconds idempotency_retention{24 * 3600};
    EarningLimits earning;
    // How often expired sessions and idempotency keys are deleted.
    std::chrono::seconds maintenance_interval{600};
};

struct ListenAddress {
    std::string host;
    std::uint16_t port = 0;
};

// "HOST:PORT" or "[IPv6]:PORT"; throws std::invalid_argument naming the text and the fault.
ListenAddress parse_listen_address(const std::string& text);

}  // namespace server
