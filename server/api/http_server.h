#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace boost::asio {
class io_context;
}

namespace server {

class Api;
class Metrics;
class ReadPipeline;
class WorkerPool;

// The threads that run the handlers of routes that must not hold up an I/O thread.
struct WorkerPools {
    WorkerPool& slow_work;  // password hashing, the identity service
    WorkerPool& database;   // waiting for the database
};

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 8080;  // 0 picks a free port
    // A second listener, for the routes of the monitoring network (the metrics) alone.
    bool operations_listener = false;
    std::string operations_host = "127.0.0.1";
    std::uint16_t operations_port = 0;
    int io_threads = 4;
    std::size_t max_body_bytes = 64 * 1024;
    std::size_t max_header_bytes = 16 * 1024;
    // Connections open at once, from all clients and from one address; more are answered 503.
    std::size_t max_connections = 10'000;
    std::size_t max_connections_per_address = 256;
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idle_timeout{60'000};
    // How long a client may take to send a request's body once its header arrived, and to read
    // the answer.
    std::chrono::milliseconds request_timeout{10'000};
    // How long stop() waits for requests in flight.
    std::chrono::milliseconds shutdown_grace{10'000};
    // Run the quick reads on the database threads too: right when every statement is a
    // network round trip (PostgreSQL), so that more of them can be under way than there are
    // I/O threads.
    bool reads_on_database_threads = false;
    // Opens a database connection of its own for an I/O thread's loop, on which that thread
    // sends the reads of routes with a pipelined form itself; empty, or answering null, for
    // none. Reads it cannot take (no session checked recently, the connection down or behind)
    // run as they would without it.
    std::function<std::unique_ptr<ReadPipeline>(boost::asio::io_context&)> open_read_pipeline;
};

// HTTP/1.1 with keep-alive on a small pool of I/O threads, each with connections of its own.
// Quick reads run on the I/O thread that read them; writes and slow work on the worker pools.
class HttpServer {
  public:
    HttpServer(HttpServerOptions options, Api& api, WorkerPools pools, Metrics& metrics,
               std::shared_ptr<spdlog::logger> logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; answers the bound port. Throws when an address cannot be bound.
    std::uint16_t start();
    // The operations listener's bound port; 0 without one.
    std::uint16_t operations_port() const;
    // Stops accepting, lets requests in flight finish (up to the grace time), closes the
    // connections and joins the threads. Safe to call more than once.
    void stop();

    class Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
