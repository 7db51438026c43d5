// prismfall-server: the game backend service. Settings come from the command line, then the
// environment (PRISMFALL_*), then a settings file (--config), then the defaults.
#include <malloc.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <sstream>

#include "server/server.h"

namespace {

// Cuts the text at each comma and drops empty pieces, so "CC,,MO," gives CC and MO, and an empty
// text gives an empty list. Spaces are kept: in "CC, MO" the second code begins with a space.
std::vector<std::string> split_codes(const std::string& text) {
    std::vector<std::string> codes;
    std::stringstream stream(text);
    std::string code;
    while (std::getline(stream, code, ',')) {
        if (!code.empty()) codes.push_back(code);
    }
    return codes;
}

// Many idle keep-alive connections each hold a descriptor.
void raise_descriptor_limit() {
    rlimit limit{};
    // A process may raise its soft limit as far as the hard limit without privileges. When either
    // call fails, the old limit stays and the server starts all the same.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A write's allocations on the database and writer threads rise and fall by some tens of KiB
// each time. With glibc's default thresholds each fall handed the pages back to the kernel
// (madvise), and each hand-back stopped every core the server ran on to flush its TLB: a sixth
// of the server's time under a write load, more the more cores. Freed memory now stays in the
// heap up to the bounds glibc's own adaptive thresholds reach at most.
void keep_freed_memory() {
    // Setting either threshold by hand switches off glibc's adaptive adjustment of both, so they
    // are set together: with the first alone, the trim threshold would stay at its small default
    // and freed memory would go back to the kernel again.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

}  // namespace

// Puts the settings together, then runs one Server until a signal ends it. Parsed numbers go back
// into settings before the Server is built, and the signals are blocked before start() creates
// threads. The main thread then sleeps in sigwait(), so shutdown runs as ordinary code and not in
// a signal handler. Answers 0 after a shutdown, 1 when start() throws, and CLI11's own code when
// the parse ends the program.
int main(int argc, char** argv) {
    server::Settings settings;
    CLI::App app{"prismfall-server: the Prismfall game backend (JSON over HTTP)"};
    app.set_config("--config", "", "Settings file (TOML or INI; keys are the long option names)");
    // An option's variable is its long name in capitals with underscores: --db-pool-size takes
    // env("DB_POOL_SIZE"), which is PRISMFALL_DB_POOL_SIZE.
    auto env = [](const char* name) { return std::string("PRISMFALL_") + name; };

    std::string log_level = "info";
    settings.metrics_listen = "127.0.0.1:9464";
    // This string, not the list in Settings, is the executable's default: split_codes() replaces
    // settings.currencies after the parse even when the option is absent. A code added to the
    // default in Settings must be added here too.
    std::string currencies = "CC,MO,EN,SC,GO";
    // The options for durations are bound to plain integers. Each starts from the value in
    // Settings, so an absent option changes nothing, and is turned back into a duration after the
    // parse. A new duration option needs all three steps; without the last, its value is read and
    // then ignored.
    long long session_seconds = settings.session_lifetime.count();
    long long idle_ms = settings.idle_timeout.count();
    long long request_ms = settings.request_timeout.count();
    long long grace_ms = settings.shutdown_grace.count();
    long long lockout_seconds = settings.lockout.duration.count();
    long long facebook_timeout_ms = settings.facebook.timeout.count();
    // Whole KiB only: a default in Settings that is not a multiple of 1024 bytes is rounded down
    // here and written back smaller, 1536 bytes as 1024.
    std::size_t password_memory_kib = settings.password_cost.memory_bytes / 1024;
    long long level_seconds = settings.earning.level_seconds.count();
    long long item_grant_seconds = settings.earning.item_grant_seconds.count();

    // add_option() keeps a reference to the variable and writes to it during the parse, so the
    // variable must outlive CLI11_PARSE. capture_default_str() copies the value held at this
    // moment into the help, which is why the defaults are set above.
    app.add_option("--listen", settings.listen, "HOST:PORT to listen on; port 0 picks a free one")
        ->envname(env("LISTEN"))
        ->capture_default_str();
    app.add_option("--metrics-listen", settings.metrics_listen,
                   "HOST:PORT serving /metrics for the monitoring network; empty: nowhere")
        ->envname(env("METRICS_LISTEN"))
        ->capture_default_str();
    app.add_option("--db", settings.database, "sqlite:PATH or postgresql://USER@HOST:PORT/DB")
        ->envname(env("DB"))
        ->capture_default_str();
    app.add_option("--db-pool-size", settings.database_options.pool_size,
                   "Database connections (SQLite: reader connections)")
        ->envname(env("DB_POOL_SIZE"))
        ->capture_default_str();
    app.add_option("--sqlite-synchronous", settings.database_options.sqlite_synchronous,
                   "normal (survives a crash of the server) or full (also a power loss)")
        ->envname(env("SQLITE_SYNCHRONOUS"))
        ->capture_default_str();
    app.add_option("--io-threads", settings.io_threads, "Threads serving connections")
        ->envname(env("IO_THREADS"))
        ->capture_default_str();
    // 0 is turned into a core count by worker_thread_count() in start(). A negative number is
    // refused there too, which ends the program with "cannot start".
    app.add_option("--worker-threads", settings.worker_threads,
                   "Threads hashing passwords and asking the identity service (0: one per core)")
        ->envname(env("WORKER_THREADS"))
        ->capture_default_str();
    // A soft share: with 8 here and a queue of 1024, an address that has 8 sign-ins waiting may
    // add more while fewer than 512 jobs wait in all. 0 removes the share and leaves only the
    // limit of the whole queue.
    app.add_option("--worker-queue-per-address", settings.worker_queue_per_address,
                   "Sign-ins one client address may have waiting for the workers")
        ->envname(env("WORKER_QUEUE_PER_ADDRESS"))
        ->capture_default_str();
    // Here 0 has no special meaning: the WorkerPool constructor throws for less than 1 thread, and
    // start() passes that on.
    app.add_option("--database-threads", settings.database_threads,
                   "Threads that wait for the database (writes; on PostgreSQL also reads)")
        ->envname(env("DATABASE_THREADS"))
        ->capture_default_str();
    app.add_option("--max-body-bytes", settings.max_body_bytes, "Largest request body accepted")
        ->envname(env("MAX_BODY_BYTES"))
        ->capture_default_str();
    app.add_option("--max-header-bytes", settings.max_header_bytes,
                   "Largest request header, and largest trailer of a chunked body")
        ->envname(env("MAX_HEADER_BYTES"))
        ->capture_default_str();
    app.add_option("--max-connections", settings.max_connections,
                   "Connections open at once from all clients (lowered to fit the descriptor "
                   "limit)")
        ->envname(env("MAX_CONNECTIONS"))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", settings.max_connections_per_address,
                   "Connections open at once from one client address")
        ->envname(env("MAX_CONNECTIONS_PER_ADDRESS"))
        ->capture_default_str();
    app.add_option("--max-json-depth", settings.max_json_depth,
                   "Deepest nesting of arrays and objects in a request body")
        ->envname(env("MAX_JSON_DEPTH"))
        ->capture_default_str();
    app.add_option("--idle-timeout-ms", idle_ms, "How long a kept-alive connection may stay idle")
        ->envname(env("IDLE_TIMEOUT_MS"))
        ->capture_default_str();
    app.add_option("--request-timeout-ms", request_ms,
                   "How long a client may take to send a request body or read an answer")
        ->envname(env("REQUEST_TIMEOUT_MS"))
        ->capture_default_str();
    app.add_option("--shutdown-grace-ms", grace_ms,
                   "How long shutdown waits for requests in flight")
        ->envname(env("SHUTDOWN_GRACE_MS"))
        ->capture_default_str();
    app.add_option("--session-lifetime-s", session_seconds, "Seconds a session token stays valid")
        ->envname(env("SESSION_LIFETIME_S"))
        ->capture_default_str();
    app.add_option("--password-ops", settings.password_cost.operations, "argon2id passes")
        ->envname(env("PASSWORD_OPS"))
        ->capture_default_str();
    app.add_option("--password-memory-kib", password_memory_kib, "argon2id memory per hash")
        ->envname(env("PASSWORD_MEMORY_KIB"))
        ->capture_default_str();
    app.add_option("--lockout-failures", settings.lockout.failures,
                   "Wrong passwords in a row that lock an account")
        ->envname(env("LOCKOUT_FAILURES"))
        ->capture_default_str();
    app.add_option("--lockout-s", lockout_seconds, "Seconds a locked account stays locked")
        ->envname(env("LOCKOUT_S"))
        ->capture_default_str();
    app.add_option("--sign-in-rate", settings.sign_in_limit.per_second,
                   "Sign-ins per second per client address (0: no limit)")
        ->envname(env("SIGN_IN_RATE"))
        ->capture_default_str();
    app.add_option("--sign-in-burst", settings.sign_in_limit.burst,
                   "Sign-ins a client address may make at once")
        ->envname(env("SIGN_IN_BURST"))
        ->capture_default_str();
    app.add_option("--player-rate", settings.player_limit.per_second,
                   "Requests per second per player, all its sessions together (0: no limit)")
        ->envname(env("PLAYER_RATE"))
        ->capture_default_str();
    app.add_option("--player-burst", settings.player_limit.burst,
                   "Requests a player may make at once")
        ->envname(env("PLAYER_BURST"))
        ->capture_default_str();
    app.add_option("--anonymous-rate", settings.anonymous_limit.per_second,
                   "Requests per second per client address that need a session look-up or "
                   "name no session (0: no limit)")
        ->envname(env("ANONYMOUS_RATE"))
        ->capture_default_str();
    app.add_option("--anonymous-burst", settings.anonymous_limit.burst,
                   "Such requests a client address may make at once")
        ->envname(env("ANONYMOUS_BURST"))
        ->capture_default_str();
    app.add_option("--max-items", settings.player_limits.max_items, "Items one player may hold")
        ->envname(env("MAX_ITEMS"))
        ->capture_default_str();
    app.add_option("--max-text-param-bytes", settings.player_limits.max_text_param_bytes,
                   "Longest text parameter of a server function (an item name)")
        ->envname(env("MAX_TEXT_PARAM_BYTES"))
        ->capture_default_str();
    app.add_option("--max-user-data-keys", settings.player_limits.max_user_data_keys,
                   "User data keys one player may hold")
        ->envname(env("MAX_USER_DATA_KEYS"))
        ->capture_default_str();
    app.add_option("--max-user-data-bytes", settings.player_limits.max_user_data_bytes,
                   "Bytes of user data keys and values one player may hold")
        ->envname(env("MAX_USER_DATA_BYTES"))
        ->capture_default_str();
    app.add_option("--event-log-rows", settings.player_limits.event_log_rows,
                   "Event-log rows kept per player; older ones are deleted")
        ->envname(env("EVENT_LOG_ROWS"))
        ->capture_default_str();
    app.add_option("--title-id", settings.title_id, "Title id Facebook sign-ins must name")
        ->envname(env("TITLE_ID"))
        ->capture_default_str();
    app.add_option("--currencies", currencies, "Currency codes of the catalogue, comma-separated")
        ->envname(env("CURRENCIES"))
        ->capture_default_str();
    app.add_option("--facebook-graph-url", settings.facebook.graph_url,
                   "Base URL of the identity service's Graph API")
        ->envname(env("FACEBOOK_GRAPH_URL"))
        ->capture_default_str();
    // Unlike the other options, this one and the secret do not capture their default, so the help
    // text shows no value for them.
    app.add_option("--facebook-app-id", settings.facebook.app_id, "Facebook app id")
        ->envname(env("FACEBOOK_APP_ID"));
    app.add_option("--facebook-app-secret", settings.facebook.app_secret,
                   "Facebook app secret (prefer the environment or the settings file)")
        ->envname(env("FACEBOOK_APP_SECRET"));
    app.add_option("--facebook-timeout-ms", facebook_timeout_ms, "Time allowed per token check")
        ->envname(env("FACEBOOK_TIMEOUT_MS"))
        ->capture_default_str();
    // An option and not a flag, so it needs a value: --earning-limits false turns the allowances
    // off, while the bare name is a parse error.
    app.add_option("--earning-limits", settings.earning.enabled,
                   "Keep the per-player earning allowances (false only for load tests)")
        ->envname(env("EARNING_LIMITS"))
        ->capture_default_str();
    app.add_option("--level-seconds", level_seconds,
                   "Shortest time a level takes: money payouts and difficulty raises refill at "
                   "one level's worth per this")
        ->envname(env("LEVEL_SECONDS"))
        ->check(CLI::Range(1LL, 86400LL))
        ->capture_default_str();
    app.add_option("--level-burst", settings.earning.level_burst,
                   "Levels' worth of payouts and raises that may be taken at once")
        ->envname(env("LEVEL_BURST"))
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--item-grant-burst", settings.earning.item_grant_burst,
                   "Protocol grants that may be made at once")
        ->envname(env("ITEM_GRANT_BURST"))
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--item-grant-seconds", item_grant_seconds,
                   "Seconds after which one more protocol grant is allowed")
        ->envname(env("ITEM_GRANT_SECONDS"))
        ->check(CLI::Range(1LL, 86400LL))
        ->capture_default_str();
    app.add_option("--video-rewards-per-day", settings.earning.video_rewards_per_day,
                   "Rewarded videos paid per player in any 24 hours")
        ->envname(env("VIDEO_REWARDS_PER_DAY"))
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--gold-per-level", settings.earning.gold_per_level,
                   "Skin-shop gold a level earns at most, on average over the gold burst")
        ->envname(env("GOLD_PER_LEVEL"))
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--gold-burst", settings.earning.gold_burst,
                   "Skin-shop gold that may be credited at once (a long run's)")
        ->envname(env("GOLD_BURST"))
        ->check(CLI::Range(1, 1000000000))
        ->capture_default_str();
    // The check matters because spdlog's from_str() turns a name it does not know into off: a
    // misspelt level would silence the log without a word.
    app.add_option("--log-level", log_level,
                   "trace, debug, info (one line per request), warn, error or off")
        ->envname(env("LOG_LEVEL"))
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    // The macro returns from main() by itself: --help prints and ends with 0, a bad option prints
    // its error and ends with another code. The Server does not exist yet, so there is nothing to
    // shut down.
    CLI11_PARSE(app, argc, argv);

    settings.session_lifetime = std::chrono::seconds(session_seconds);
    settings.idle_timeout = std::chrono::milliseconds(idle_ms);
    settings.request_timeout = std::chrono::milliseconds(request_ms);
    settings.shutdown_grace = std::chrono::milliseconds(grace_ms);
    settings.lockout.duration = std::chrono::seconds(lockout_seconds);
    settings.facebook.timeout = std::chrono::milliseconds(facebook_timeout_ms);
    settings.password_cost.memory_bytes = password_memory_kib * 1024;
    settings.currencies = split_codes(currencies);
    settings.earning.level_seconds = std::chrono::seconds(level_seconds);
    settings.earning.item_grant_seconds = std::chrono::seconds(item_grant_seconds);

    auto logger = spdlog::stdout_color_mt("prismfall-server");
    logger->set_level(spdlog::level::from_str(log_level));
    logger->set_pattern("%Y-%m-%dT%H:%M:%S.%e %^%l%$ %v");

    // Signals are taken by this thread alone; every thread started later inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // sigwait() needs the signals blocked: otherwise the default action of SIGTERM would kill the
    // process and service.stop() would not run. A signal that arrives while start() is still
    // working stays pending and is picked up by sigwait() afterwards, so an early stop request is
    // not lost.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Both calls act on the whole process and come before the Server exists, so its connections
    // and its threads' allocations are under the new limits from the beginning.
    raise_descriptor_limit();
    keep_freed_memory();

    server::Server service(settings, logger);
    try {
        // start() keeps its parts only on success, so after a throw the destructor's stop() finds
        // nothing to do and returning 1 is enough.
        service.start();
    } catch (const std::exception& error) {
        logger->critical("cannot start: {}", error.what());
        return 1;
    }
    // Always printed, whatever the level: scripts read the bound port from this first line.
    std::cout << "listening on " << service.address() << " (database "
              << server::redact_database_url(settings.database) << ")";
    if (service.metrics_port() != 0) std::cout << " metrics on port " << service.metrics_port();
    // The flush matters: into a pipe, stdout is buffered in blocks, and this thread goes to sleep
    // next, so a script would wait for a line that is still in the buffer.
    std::cout << std::endl;

    int received = 0;
    // Takes one pending signal and leaves both blocked, so a second SIGTERM or SIGINT during the
    // shutdown does not cut it short.
    sigwait(&signals, &received);
    logger->warn("{} received: finishing requests in flight",
                 received == SIGTERM ? "SIGTERM" : "SIGINT");
    // Called here and not left to the destructor, so that "stopped" is logged after the parts are
    // gone; the destructor's own call then finds nothing to stop.
    service.stop();
    logger->warn("stopped");
    return 0;
}
