#include "server/api/http_server.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/api/api.h"
#include "server/api/metrics.h"
#include "server/core/service_error.h"
#include "server/core/worker_pool.h"
#include "server/store/read_pipeline.h"

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

class Connection;

namespace {

// Errors of the HTTP parser itself, as opposed to the socket's.
bool is_parse_error(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_version).category();
}

std::int64_t ticks(Clock::time_point when) {
    return when.time_since_epoch().count();
}

// How often connections are checked against their deadlines.
constexpr auto sweep_interval = std::chrono::milliseconds(250);

}  // namespace

class HttpServer::Impl {
  public:
    Impl(HttpServerOptions options, Api& api, WorkerPools pools, Metrics& metrics,
         std::shared_ptr<spdlog::logger> logger)
        : options_(std::move(options)),
          api_(api),
          pools_(pools),
          metrics_(metrics),
          logger_(std::move(logger)) {
        if (options_.io_threads < 1) {
            throw std::invalid_argument("I/O threads must be at least 1, got " +
                                        std::to_string(options_.io_threads));
        }
        for (int i = 0; i < options_.io_threads; ++i) {
            contexts_.push_back(std::make_unique<net::io_context>(1));
        }
        listeners_.push_back(std::make_unique<Listener>(*contexts_[0], false));
        if (options_.operations_listener) {
            listeners_.push_back(std::make_unique<Listener>(*contexts_[0], true));
        }
        sweep_timer_.emplace(*contexts_[0]);
    }

    std::uint16_t start();
    void stop();
    std::uint16_t operations_port() const { return operations_port_; }

    const HttpServerOptions& options() const { return options_; }
    Api& api() { return api_; }
    WorkerPool& pool_for(Runs runs) {
        return runs == Runs::on_slow_workers ? pools_.slow_work : pools_.database;
    }
    Metrics& metrics() { return metrics_; }
    spdlog::logger& logger() { return *logger_; }
    bool stopping() const { return stopping_.load(std::memory_order_acquire); }

    void request_started() { in_flight_.fetch_add(1, std::memory_order_acq_rel); }
    void request_finished() { in_flight_.fetch_sub(1, std::memory_order_acq_rel); }

    void enlist(Connection* connection, std::weak_ptr<Connection> handle) {
        std::lock_guard lock(connections_mutex_);
        connections_[connection] = std::move(handle);
    }
    void delist(Connection* connection) {
        std::lock_guard lock(connections_mutex_);
        connections_.erase(connection);
    }

    // Counts a connection from the address; when it would pass a cap, counts nothing and
    // answers why.
    std::optional<std::string> admit(const std::string& address) {
        std::lock_guard lock(connections_mutex_);
        if (admitted_ >= max_connections_) {
            return "The server has " + std::to_string(max_connections_) +
                   " connections open, the most it allows; try again shortly";
        }
        std::size_t& from_address = per_address_[address];
        if (from_address >= options_.max_connections_per_address) {
            if (from_address == 0) per_address_.erase(address);
            return "This address has " + std::to_string(options_.max_connections_per_address) +
                   " connections open, the most allowed; close one and try again";
        }
        ++from_address;
        ++admitted_;
        return std::nullopt;
    }
    void release(const std::string& address) {
        std::lock_guard lock(connections_mutex_);
        --admitted_;
        auto found = per_address_.find(address);
        if (--found->second == 0) per_address_.erase(found);
    }

  private:
    // Runs the context's handlers until it stops, outliving any that throws.
    void serve(net::io_context& context);
    // A listening socket and what it serves; touched only on the first context's thread.
    struct Listener {
        Listener(net::io_context& context, bool for_operations)
            : acceptor(context), operations(for_operations) {}
        tcp::acceptor acceptor;
        bool operations;
        bool accept_pending = false;
    };
    // Binds the listener to the address; answers the bound port.
    std::uint16_t bind(Listener& listener, const std::string& host, std::uint16_t port);
    void accept(Listener& listener);
    void sweep();
    std::vector<std::shared_ptr<Connection>> open_connections();
    // Answers a connection past a cap with 503 and closes it.
    void turn_away(tcp::socket socket, const std::string& reason);

    HttpServerOptions options_;
    Api& api_;
    WorkerPools pools_;
    Metrics& metrics_;
    std::shared_ptr<spdlog::logger> logger_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> started_{false};
    std::atomic<int> in_flight_{0};
    std::mutex connections_mutex_;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> connections_;
    std::unordered_map<std::string, std::size_t> per_address_;
    std::size_t admitted_ = 0;
    // The cap on all connections, lowered at start to what the descriptor limit allows.
    std::size_t max_connections_ = 0;
    // One context per I/O thread, so that a connection's handlers always run on the same
    // thread and the threads share no queue. Declared after the members above so that
    // connections still queued in them are destroyed (and delist themselves) first.
    std::vector<std::unique_ptr<net::io_context>> contexts_;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_running_;
    // Each I/O thread's own database connection for reads (or null), beside its context;
    // closed once the threads are joined.
    std::vector<std::unique_ptr<ReadPipeline>> pipelines_;
    std::vector<std::unique_ptr<Listener>> listeners_;
    std::optional<net::steady_timer> sweep_timer_;
    // Touched only on the first context's thread, where the acceptors and sweeper run.
    std::size_t next_context_ = 0;
    std::uint16_t operations_port_ = 0;
    std::vector<std::thread> threads_;
};

// One client connection: reads requests one after another and answers each, always on the
// thread of its context.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    // Made for a connection the server has admitted from the address, on the public listener or
    // on the operations one.
    Connection(tcp::socket socket, std::string remote_address, bool operations,
               HttpServer::Impl& server, ReadPipeline* reads)
        : socket_(std::move(socket)),
          server_(server),
          operations_(operations),
          reads_(reads),
          // Unparsed bytes wait here: bounding it bounds a chunked body's trailer, which the
          // parser's header limit does not cover.
          buffer_(server.options().max_header_bytes),
          remote_address_(std::move(remote_address)) {
        server_.metrics().connection_opened();
    }

    ~Connection() {
        finish_request();
        server_.delist(this);
        server_.release(remote_address_);
        server_.metrics().connection_closed();
    }

    void start() {
        server_.enlist(this, weak_from_this());
        net::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

    // Run by the sweeper on the connection's own thread.
    void close_if_overdue(bool stopping) {
        const auto deadline = deadline_.load(std::memory_order_relaxed);
        const bool overdue = deadline != 0 && deadline <= ticks(Clock::now());
        if (overdue || (stopping && !busy_)) close();
    }

    // Whether close_if_overdue might close it; read from the sweeper's thread.
    bool may_need_closing(bool stopping) const {
        const auto deadline = deadline_.load(std::memory_order_relaxed);
        return stopping || (deadline != 0 && deadline <= ticks(Clock::now()));
    }

    net::any_io_executor executor() { return socket_.get_executor(); }

  private:
    void expire_in(std::chrono::milliseconds timeout) {
        deadline_.store(ticks(Clock::now() + timeout), std::memory_order_relaxed);
    }
    // While the server itself works on a request, the client is not held to a deadline.
    void no_deadline() { deadline_.store(0, std::memory_order_relaxed); }

    void read() {
        if (server_.stopping()) return close();
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.options().max_header_bytes));
        parser_->body_limit(server_.options().max_body_bytes);
        expire_in(server_.options().idle_timeout);
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->on_header(error);
                                });
    }

    void begin_request() {
        if (busy_) return;
        busy_ = true;
        started_ = Clock::now();
        server_.request_started();
    }

    void finish_request() {
        if (!busy_) return;
        busy_ = false;
        server_.request_finished();
    }

    void on_header(beast::error_code error) {
        if (error) return on_read_error(error);
        begin_request();
        expire_in(server_.options().request_timeout);
        if (parser_->get()[http::field::expect] == "100-continue") {
            // The client waits for this before it sends the body.
            static const std::string go_on = "HTTP/1.1 100 Continue\r\n\r\n";
            net::async_write(socket_, net::buffer(go_on),
                             [self = shared_from_this()](beast::error_code error, std::size_t) {
                                 if (error) {
                                     self->finish_request();
                                     return self->close();
                                 }
                                 self->read_body();
                             });
            return;
        }
        read_body();
    }

    void read_body() {
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->on_body(error);
                         });
    }

    // Answers a read that failed for a reason the client should hear; false for a lost
    // connection.
    bool refuse_for(beast::error_code error) {
        if (error == http::error::header_limit || error == http::error::buffer_overflow) {
            refuse_unreadable(431, "header_too_large",
                              "The request header or trailer is larger than the limit of " +
                                  std::to_string(server_.options().max_header_bytes) + " bytes");
            return true;
        }
        if (error == http::error::body_limit) {
            refuse_unreadable(413, "payload_too_large",
                              "The request body is larger than the limit of " +
                                  std::to_string(server_.options().max_body_bytes) + " bytes");
            return true;
        }
        if (is_parse_error(error) && error != http::error::end_of_stream &&
            error != http::error::partial_message) {
            refuse_unreadable(400, "malformed_request",
                              "The request is not well-formed HTTP/1.1: " + error.message());
            return true;
        }
        return false;
    }

    void on_read_error(beast::error_code error) {
        if (!refuse_for(error)) close();
    }

    // A request we could not read: answer it and close, since the stream cannot be trusted.
    void refuse_unreadable(int status, const std::string& code, const std::string& message) {
        begin_request();
        HttpRequest request;
        request.method = "?";
        send(request, server_.api().refuse(RouteMatch{}, status, code, message), false);
    }

    void on_body(beast::error_code error) {
        if (error) {
            if (refuse_for(error)) return;
            finish_request();
            return close();
        }

        auto& message = parser_->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        const std::string_view target = message.target();
        const auto question = target.find('?');
        request.path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) {
            request.query = std::string(target.substr(question + 1));
        }
        request.remote_address = remote_address_;
        request.on_operations_listener = operations_;
        if (auto found = message.find(http::field::authorization); found != message.end()) {
            request.authorization = std::string(found->value());
        }
        if (auto found = message.find("Idempotency-Key"); found != message.end()) {
            request.idempotency_key = std::string(found->value());
        }
        request.body = std::move(message.body());
        const bool keep_alive = message.keep_alive();
        RouteMatch match = server_.api().match(request);

        if (server_.stopping()) {
            return send(request,
                        server_.api().refuse(match, 503, "shutting_down",
                                             "The server is shutting down; try again shortly", 1),
                        false);
        }
        if (match.route && match.route->pipelined && reads_ && reads_->usable()) {
            auto shared_request = std::make_shared<HttpRequest>(std::move(request));
            auto shared_match = std::make_shared<RouteMatch>(std::move(match));
            no_deadline();
            if (start_pipelined(shared_request, shared_match, keep_alive)) return;
            return hand_to_pool(std::move(shared_request), std::move(shared_match), keep_alive);
        }
        if (match.route && (match.route->runs != Runs::on_io_thread ||
                            server_.options().reads_on_database_threads)) {
            return hand_to_pool(std::make_shared<HttpRequest>(std::move(request)),
                                std::make_shared<RouteMatch>(std::move(match)), keep_alive);
        }
        if (match.route && match.route->queued) {
            no_deadline();
            return start_queued(std::make_shared<HttpRequest>(std::move(request)),
                                std::make_shared<RouteMatch>(std::move(match)), keep_alive);
        }
        ApiAnswer answer = server_.api().handle(request, match);
        send(request, std::move(answer), keep_alive);
    }

    // Starts a route that queues its work; the answer is sent from this connection's thread
    // once the work calls back, from whichever thread that is.
    void start_queued(std::shared_ptr<HttpRequest> request, std::shared_ptr<RouteMatch> match,
                      bool keep_alive) {
        server_.api().start(
            *request, *match,
            [self = shared_from_this(), request, keep_alive](Api::AnswerMaker make) {
                net::post(self->socket_.get_executor(),
                          [self, request, keep_alive, make = std::move(make)] {
                              self->send(*request, make(), keep_alive);
                          });
            });
    }

    // Sends a read on this thread's own database connection; the answer is sent from this
    // thread once the read's rows are in. False, having done nothing, when the session needs
    // a look-up in the database first.
    bool start_pipelined(const std::shared_ptr<HttpRequest>& request,
                         const std::shared_ptr<RouteMatch>& match, bool keep_alive) {
        return server_.api().start_pipelined(
            *request, *match, *reads_,
            [self = shared_from_this(), request, match, keep_alive](Api::AnswerMaker make) {
                try {
                    self->send(*request, make(), keep_alive);
                } catch (const ReadConnectionLost&) {
                    // As a read on a pooled connection runs once more on a new one.
                    self->hand_to_pool(request, match, keep_alive);
                }
            });
    }

    void hand_to_pool(std::shared_ptr<HttpRequest> shared_request,
                      std::shared_ptr<RouteMatch> shared_match, bool keep_alive) {
        const Runs runs = shared_match->route->runs == Runs::on_slow_workers
                              ? Runs::on_slow_workers
                              : Runs::on_database_threads;
        no_deadline();
        auto job = [self = shared_from_this(), shared_request, shared_match, keep_alive] {
            if (shared_match->route->queued) {
                return self->start_queued(shared_request, shared_match, keep_alive);
            }
            try {
                auto answer = std::make_shared<ApiAnswer>(
                    self->server_.api().handle(*shared_request, *shared_match));
                net::post(self->socket_.get_executor(), [self, shared_request, answer, keep_alive] {
                    self->send(*shared_request, std::move(*answer), keep_alive);
                });
            } catch (const std::exception& fault) {
                // Out of memory, most likely: the worker stays, the client hears of the fault.
                self->server_.logger().error("answering on a worker failed: {}", fault.what());
                net::post(self->socket_.get_executor(), [self, shared_request] {
                    ApiAnswer answer;
                    answer.response = Api::fault_response();
                    self->send(*shared_request, std::move(answer), false);
                });
            }
        };
        // Hashing is shared fairly between client addresses; database work is not keyed.
        const std::string owner = runs == Runs::on_slow_workers ? remote_address_ : std::string();
        if (!server_.pool_for(runs).try_submit(std::move(job), owner)) {
            send(*shared_request,
                 server_.api().refuse(*shared_match, 503, "busy",
                                      "The server is too busy for this request; try again", 1),
                 keep_alive);
        }
    }

    void send(const HttpRequest& request, ApiAnswer answer, bool keep_alive) {
        keep_alive = keep_alive && !server_.stopping();
        const HttpResponse& response = answer.response;
        out_head_ = "HTTP/1.1 " + std::to_string(response.status) + " ";
        out_head_ +=
            http::obsolete_reason(http::int_to_status(static_cast<unsigned>(response.status)));
        out_head_ += "\r\nServer: prismfall\r\nContent-Type: " + response.content_type +
                     "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (const auto& [name, value] : response.headers)
            out_head_ += name + ": " + value + "\r\n";
        if (!keep_alive) out_head_ += "Connection: close\r\n";
        out_head_ += "\r\n";
        out_body_ = std::move(answer.response.body);

        const auto spent = Clock::now() - started_;
        server_.metrics().record(answer.route_index, response.status, spent);
        if (server_.logger().should_log(spdlog::level::info)) {
            server_.logger().info("{} {} {} {:.3f}ms player={}", request.method, answer.route_label,
                                  response.status,
                                  std::chrono::duration<double, std::milli>(spent).count(),
                                  answer.player_id.empty() ? std::string("-") : answer.player_id);
        }

        expire_in(server_.options().request_timeout);
        const std::array<net::const_buffer, 2> buffers = {net::buffer(out_head_),
                                                          net::buffer(out_body_)};
        net::async_write(
            socket_, buffers,
            [self = shared_from_this(), keep_alive](beast::error_code error, std::size_t) {
                self->finish_request();
                if (error) return self->close();
                if (!keep_alive) return self->linger_then_close();
                self->read();
            });
    }

    // Ends the connection after an answer while the client may still be sending (a body we
    // refused, say): closing with unread data would reset the connection and could destroy the
    // answer before the client reads it. So stop sending, drain what arrives, then close.
    void linger_then_close() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        expire_in(std::chrono::milliseconds(2000));
        drain();
    }

    void drain() {
        socket_.async_read_some(net::buffer(drain_buffer_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (error) return self->close();
                                    self->drain();
                                });
    }

    void close() {
        no_deadline();
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    tcp::socket socket_;
    HttpServer::Impl& server_;
    bool operations_;
    // The database connection of this connection's I/O thread, or null.
    ReadPipeline* reads_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string remote_address_;
    std::string out_head_;
    std::string out_body_;
    std::array<char, 4096> drain_buffer_{};
    bool busy_ = false;
    Clock::time_point started_;
    // Steady-clock ticks after which the client has taken too long; 0 for none.
    std::atomic<std::int64_t> deadline_{0};
};

std::uint16_t HttpServer::Impl::bind(Listener& listener, const std::string& host,
                                     std::uint16_t port) {
    tcp::endpoint endpoint;
    beast::error_code error;
    auto address = net::ip::make_address(host, error);
    if (error) {
        tcp::resolver resolver(*contexts_[0]);
        auto results = resolver.resolve(host, std::to_string(port), error);
        if (error || results.empty()) {
            throw std::runtime_error("cannot resolve listen host \"" + host +
                                     "\": " + error.message());
        }
        endpoint = *results.begin();
    } else {
        endpoint = tcp::endpoint(address, port);
    }
    tcp::acceptor& acceptor = listener.acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint, error);
    if (error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.message());
    }
    acceptor.listen(net::socket_base::max_listen_connections);
    return acceptor.local_endpoint().port();
}

std::uint16_t HttpServer::Impl::start() {
    const std::uint16_t port = bind(*listeners_[0], options_.host, options_.port);
    if (options_.operations_listener) {
        operations_port_ = bind(*listeners_[1], options_.operations_host, options_.operations_port);
    }
    max_connections_ = options_.max_connections;
    // Leave descriptors for the database, the log and the listening socket.
    constexpr rlim_t reserved_descriptors = 128;
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY &&
        descriptors.rlim_cur < max_connections_ + reserved_descriptors) {
        max_connections_ = descriptors.rlim_cur > 2 * reserved_descriptors
                               ? descriptors.rlim_cur - reserved_descriptors
                               : descriptors.rlim_cur / 2;
        logger_->warn("the descriptor limit {} allows only {} connections", descriptors.rlim_cur,
                      max_connections_);
    }
    for (auto& context : contexts_) {
        pipelines_.push_back(options_.open_read_pipeline ? options_.open_read_pipeline(*context)
                                                         : nullptr);
    }
    for (auto& listener : listeners_)
        accept(*listener);
    sweep();
    for (auto& context : contexts_) {
        keep_running_.emplace_back(context->get_executor());
        threads_.emplace_back([this, &context] { serve(*context); });
    }
    started_ = true;
    return port;
}

void HttpServer::Impl::serve(net::io_context& context) {
    for (;;) {
        try {
            context.run();
            return;
        } catch (const std::exception& fault) {
            // A handler threw: its connection is gone with it, every other one goes on.
            logger_->error("a connection failed: {}", fault.what());
        }
    }
}

void HttpServer::Impl::accept(Listener& listener) {
    const std::size_t index = next_context_++ % contexts_.size();
    listener.accept_pending = true;
    listener.acceptor.async_accept(
        *contexts_[index], [this, &listener, index](beast::error_code error, tcp::socket socket) {
            listener.accept_pending = false;
            if (stopping()) return;
            if (error) {
                // Out of descriptors or memory: wait for the next sweep instead of spinning.
                logger_->warn("accepting a connection failed: {}", error.message());
                return;
            }
            beast::error_code ignored;
            auto endpoint = socket.remote_endpoint(ignored);
            std::string address = ignored ? std::string("unknown") : endpoint.address().to_string();
            if (auto refusal = admit(address)) {
                turn_away(std::move(socket), *refusal);
            } else {
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<Connection>(std::move(socket), std::move(address),
                                             listener.operations, *this, pipelines_[index].get())
                    ->start();
            }
            accept(listener);
        });
}

void HttpServer::Impl::turn_away(tcp::socket socket, const std::string& reason) {
    const std::string body = error_body(ServiceError(503, "too_many_connections", reason));
    auto answer = std::make_shared<std::string>(
        "HTTP/1.1 503 Service Unavailable\r\nServer: prismfall\r\nContent-Type: "
        "application/json\r\nRetry-After: 1\r\nConnection: close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
    auto held = std::make_shared<tcp::socket>(std::move(socket));
    net::async_write(*held, net::buffer(*answer), [held, answer](beast::error_code, std::size_t) {
        beast::error_code ignored;
        held->shutdown(tcp::socket::shutdown_both, ignored);
        held->close(ignored);
    });
}

std::vector<std::shared_ptr<Connection>> HttpServer::Impl::open_connections() {
    std::vector<std::shared_ptr<Connection>> open;
    std::lock_guard lock(connections_mutex_);
    open.reserve(connections_.size());
    for (auto& [pointer, handle] : connections_) {
        if (auto connection = handle.lock()) open.push_back(std::move(connection));
    }
    return open;
}

// Closes connections whose client has taken too long, and, once stopping, idle ones. One
// timer for all connections costs less than a timer each.
void HttpServer::Impl::sweep() {
    const bool stopping_now = stopping();
    for (auto& connection : open_connections()) {
        if (!connection->may_need_closing(stopping_now)) continue;
        net::post(connection->executor(),
                  [connection, stopping_now] { connection->close_if_overdue(stopping_now); });
    }
    for (auto& listener : listeners_) {
        if (!listener->accept_pending && !stopping_now) accept(*listener);
    }
    sweep_timer_->expires_after(stopping_now ? std::chrono::milliseconds(10) : sweep_interval);
    sweep_timer_->async_wait([this](beast::error_code error) {
        if (!error) sweep();
    });
}

void HttpServer::Impl::stop() {
    if (!started_.exchange(false)) return;
    stopping_.store(true, std::memory_order_release);
    net::post(*contexts_[0], [this] {
        for (auto& listener : listeners_) {
            beast::error_code ignored;
            listener->acceptor.close(ignored);
        }
    });
    const auto deadline = Clock::now() + options_.shutdown_grace;
    while (Clock::now() < deadline) {
        if (in_flight_.load() == 0 && open_connections().empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (in_flight_.load() != 0) {
        logger_->warn("stopping with {} requests still in flight after the grace time",
                      in_flight_.load());
    }
    net::post(sweep_timer_->get_executor(), [this] { sweep_timer_->cancel(); });
    keep_running_.clear();
    for (auto& context : contexts_)
        context->stop();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
    // Reads still under way are dropped with their connections, which close theirs.
    pipelines_.clear();
}

HttpServer::HttpServer(HttpServerOptions options, Api& api, WorkerPools pools, Metrics& metrics,
                       std::shared_ptr<spdlog::logger> logger)
    : impl_(std::make_unique<Impl>(std::move(options), api, pools, metrics, std::move(logger))) {}

HttpServer::~HttpServer() {
    stop();
}

std::uint16_t HttpServer::start() {
    return impl_->start();
}

std::uint16_t HttpServer::operations_port() const {
    return impl_->operations_port();
}

void HttpServer::stop() {
    impl_->stop();
}

}  // namespace server
