#include "server/api/http_server.h"

#include <spdlog/spdlog.h>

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
#include "server/core/worker_pool.h"

namespace server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

class Connection;

// Errors of the HTTP parser itself, as opposed to the socket's.
bool is_parse_error(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_version).category();
}

class HttpServer::Impl {
  public:
    Impl(HttpServerOptions options, Api& api, WorkerPool& workers, Metrics& metrics,
         std::shared_ptr<spdlog::logger> logger)
        : options_(std::move(options)),
          api_(api),
          workers_(workers),
          metrics_(metrics),
          logger_(std::move(logger)),
          io_(options_.io_threads),
          acceptor_(net::make_strand(io_)),
          retry_timer_(acceptor_.get_executor()) {
        if (options_.io_threads < 1) {
            throw std::invalid_argument("I/O threads must be at least 1, got " +
                                        std::to_string(options_.io_threads));
        }
    }

    std::uint16_t start();
    void stop();

    const HttpServerOptions& options() const { return options_; }
    Api& api() { return api_; }
    WorkerPool& workers() { return workers_; }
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

  private:
    void accept();
    void close_idle_connections();
    std::size_t open_connections() {
        std::lock_guard lock(connections_mutex_);
        return connections_.size();
    }

    HttpServerOptions options_;
    Api& api_;
    WorkerPool& workers_;
    Metrics& metrics_;
    std::shared_ptr<spdlog::logger> logger_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> started_{false};
    std::atomic<int> in_flight_{0};
    std::mutex connections_mutex_;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> connections_;
    // Declared last so that connections still queued in it are destroyed (and delist
    // themselves) while the members above are alive.
    net::io_context io_;
    tcp::acceptor acceptor_;
    net::steady_timer retry_timer_;
    // Keeps the I/O threads running while a request waits on the worker pool with no I/O
    // pending.
    std::optional<net::executor_work_guard<net::io_context::executor_type>> keep_running_;
    std::vector<std::thread> threads_;
};

// One client connection: reads requests one after another on its own strand and answers each.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(tcp::socket socket, HttpServer::Impl& server)
        : stream_(std::move(socket)), server_(server) {
        beast::error_code ignored;
        auto endpoint = stream_.socket().remote_endpoint(ignored);
        remote_address_ = ignored ? std::string("unknown") : endpoint.address().to_string();
        server_.metrics().connection_opened();
    }

    ~Connection() {
        server_.delist(this);
        server_.metrics().connection_closed();
    }

    void start() {
        server_.enlist(this, weak_from_this());
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
    }

    // Closes the connection when it is waiting for a request; one in the middle of a request
    // closes after answering, since the server is stopping.
    void close_if_idle() {
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            if (!self->busy_) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->stream_.close();
            }
        });
    }

  private:
    void read() {
        if (server_.stopping()) return close();
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.options().max_header_bytes));
        parser_->body_limit(server_.options().max_body_bytes);
        stream_.expires_after(server_.options().idle_timeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->on_header(error);
                                });
    }

    void on_header(beast::error_code error) {
        if (error) return on_read_error(error);
        busy_ = true;
        started_ = std::chrono::steady_clock::now();
        server_.request_started();
        stream_.expires_after(server_.options().request_timeout);
        if (parser_->get()[http::field::expect] == "100-continue") {
            // The client waits for this before it sends the body.
            auto go_on =
                std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(
                stream_, *go_on,
                [self = shared_from_this(), go_on](beast::error_code error, std::size_t) {
                    if (error) {
                        self->server_.request_finished();
                        return self->close();
                    }
                    self->read_body();
                });
            return;
        }
        read_body();
    }

    void read_body() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->on_body(error);
                         });
    }

    void on_read_error(beast::error_code error) {
        if (error == http::error::header_limit) {
            return refuse_unreadable(431, "header_too_large", "The request header is too large");
        }
        if (error == http::error::body_limit) {
            return refuse_unreadable(413, "payload_too_large", body_too_large());
        }
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == net::error::operation_aborted || error == net::error::connection_reset ||
            error == net::error::eof) {
            return close();
        }
        if (is_parse_error(error)) {
            return refuse_unreadable(400, "malformed_request",
                                     "The request is not well-formed HTTP/1.1: " + error.message());
        }
        close();
    }

    std::string body_too_large() const {
        return "The request body is larger than " +
               std::to_string(server_.options().max_body_bytes) + " bytes";
    }

    // A request we could not read: answer it and close, since the stream cannot be trusted.
    void refuse_unreadable(int status, const std::string& code, const std::string& message) {
        if (!busy_) {
            busy_ = true;
            started_ = std::chrono::steady_clock::now();
            server_.request_started();
        }
        HttpRequest request;
        request.method = "?";
        RouteMatch no_route;
        send(request, server_.api().refuse(no_route, status, code, message), false);
    }

    void on_body(beast::error_code error) {
        auto& message = parser_->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        const std::string_view target = message.target();
        const auto question = target.find('?');
        request.path = std::string(target.substr(0, question));
        if (question != std::string_view::npos)
            request.query = std::string(target.substr(question + 1));
        request.remote_address = remote_address_;
        RouteMatch match = server_.api().match(request);

        if (error == http::error::body_limit) {
            return send(request,
                        server_.api().refuse(match, 413, "payload_too_large", body_too_large()),
                        false);
        }
        if (error) {
            if (is_parse_error(error)) {
                return refuse_unreadable(
                    400, "malformed_request",
                    "The request is not well-formed HTTP/1.1: " + error.message());
            }
            server_.request_finished();
            return close();
        }

        const bool keep_alive = message.keep_alive();
        if (auto found = message.find(http::field::authorization); found != message.end()) {
            request.authorization = std::string(found->value());
        }
        if (auto found = message.find("Idempotency-Key"); found != message.end()) {
            request.idempotency_key = std::string(found->value());
        }
        request.body = std::move(message.body());

        if (server_.stopping()) {
            return send(request,
                        server_.api().refuse(match, 503, "shutting_down",
                                             "The server is shutting down; try again shortly", 1),
                        false);
        }
        if (match.route && match.route->runs_on_workers) {
            auto job = [self = shared_from_this(), request, match, keep_alive]() mutable {
                ApiAnswer answer = self->server_.api().handle(request, match);
                net::post(
                    self->stream_.get_executor(),
                    [self, request = std::move(request), answer = std::move(answer),
                     keep_alive]() mutable { self->send(request, std::move(answer), keep_alive); });
            };
            if (!server_.workers().try_submit(std::move(job))) {
                send(request,
                     server_.api().refuse(match, 503, "busy",
                                          "The server is busy signing players in; try again", 1),
                     keep_alive);
            }
            return;
        }
        send(request, server_.api().handle(request, match), keep_alive);
    }

    void send(const HttpRequest& request, ApiAnswer answer, bool keep_alive) {
        keep_alive = keep_alive && !server_.stopping();
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(11);
        response->result(static_cast<unsigned>(answer.response.status));
        response->set(http::field::server, "prismfall");
        response->set(http::field::content_type, answer.response.content_type);
        for (const auto& [name, value] : answer.response.headers)
            response->set(name, value);
        response->body() = std::move(answer.response.body);
        response->keep_alive(keep_alive);
        response->prepare_payload();

        const auto spent = std::chrono::steady_clock::now() - started_;
        server_.metrics().record(answer.route_index, answer.response.status, spent);
        server_.logger().info("{} {} {} {:.3f}ms player={}", request.method, answer.route_label,
                              answer.response.status,
                              std::chrono::duration<double, std::milli>(spent).count(),
                              answer.player_id.empty() ? "-" : answer.player_id);

        stream_.expires_after(server_.options().request_timeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keep_alive](beast::error_code error,
                                                                            std::size_t) {
                              self->busy_ = false;
                              self->server_.request_finished();
                              if (error || !keep_alive) return self->close();
                              self->read();
                          });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    HttpServer::Impl& server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string remote_address_;
    bool busy_ = false;
    std::chrono::steady_clock::time_point started_;
};

std::uint16_t HttpServer::Impl::start() {
    tcp::endpoint endpoint;
    beast::error_code error;
    auto address = net::ip::make_address(options_.host, error);
    if (error) {
        tcp::resolver resolver(io_);
        auto results = resolver.resolve(options_.host, std::to_string(options_.port), error);
        if (error || results.empty()) {
            throw std::runtime_error("cannot resolve listen host \"" + options_.host +
                                     "\": " + error.message());
        }
        endpoint = *results.begin();
    } else {
        endpoint = tcp::endpoint(address, options_.port);
    }
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(net::socket_base::reuse_address(true));
    acceptor_.bind(endpoint, error);
    if (error) {
        throw std::runtime_error("cannot listen on " + options_.host + ":" +
                                 std::to_string(options_.port) + ": " + error.message());
    }
    acceptor_.listen(net::socket_base::max_listen_connections);
    const std::uint16_t port = acceptor_.local_endpoint().port();
    accept();
    keep_running_.emplace(io_.get_executor());
    for (int i = 0; i < options_.io_threads; ++i) {
        threads_.emplace_back([this] { io_.run(); });
    }
    started_ = true;
    return port;
}

void HttpServer::Impl::accept() {
    acceptor_.async_accept(
        net::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
            if (stopping()) return;
            if (error) {
                // Out of descriptors or memory: wait a little instead of spinning.
                logger_->warn("accepting a connection failed: {}", error.message());
                retry_timer_.expires_after(std::chrono::milliseconds(50));
                retry_timer_.async_wait([this](beast::error_code) {
                    if (!stopping()) accept();
                });
                return;
            }
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Connection>(std::move(socket), *this)->start();
            accept();
        });
}

void HttpServer::Impl::close_idle_connections() {
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(connections_mutex_);
        for (auto& [pointer, handle] : connections_) {
            if (auto connection = handle.lock()) open.push_back(std::move(connection));
        }
    }
    for (auto& connection : open)
        connection->close_if_idle();
}

void HttpServer::Impl::stop() {
    if (!started_.exchange(false)) return;
    stopping_.store(true, std::memory_order_release);
    net::post(acceptor_.get_executor(), [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
        retry_timer_.cancel();
    });
    const auto deadline = std::chrono::steady_clock::now() + options_.shutdown_grace;
    while (std::chrono::steady_clock::now() < deadline) {
        close_idle_connections();
        if (in_flight_.load() == 0 && open_connections() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (in_flight_.load() != 0) {
        logger_->warn("stopping with {} requests still in flight after the grace time",
                      in_flight_.load());
    }
    keep_running_.reset();
    io_.stop();
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
}

HttpServer::HttpServer(HttpServerOptions options, Api& api, WorkerPool& workers, Metrics& metrics,
                       std::shared_ptr<spdlog::logger> logger)
    : impl_(std::make_unique<Impl>(std::move(options), api, workers, metrics, std::move(logger))) {}

HttpServer::~HttpServer() {
    stop();
}

std::uint16_t HttpServer::start() {
    return impl_->start();
}

void HttpServer::stop() {
    impl_->stop();
}

}  // namespace server
