/*
 * Lets a test talk real HTTP to a server inside its own process. Construction binds a free port,
 * starts a listener thread and returns once the server runs; destruction stops the server and
 * joins the thread. Handlers run on server threads, so the request record is guarded by a mutex
 * and handed out as a copy. pumpUntil is the waiting side, driving a client on the calling thread.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for tests: answers with a scripted handler and records every
// request it received, so tests can check what went over the wire.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game::testing {

struct RecordedRequest {
    std::string method;
    std::string path;  // with the query string
    std::string body;
    std::string authorization;
    // Equal ports on successive requests show that the client reused one connection.
    int remotePort = 0;  // the client's end of the connection
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Plain HTTP by default; pass an httplib::SSLServer for https.
    explicit LoopbackHttpServer(Handler handler, std::unique_ptr<httplib::Server> server = nullptr)
        : handler_(std::move(handler)),
          secure_(dynamic_cast<httplib::SSLServer*>(server.get()) != nullptr),
          server_(server ? std::move(server) : std::make_unique<httplib::Server>()) {
        auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Covers the recording only. The lock is released before the handler runs, so a
                // slow handler does not hold up received().
                std::lock_guard lock(mutex_);
                std::string path = request.path;
                // The path comes without its query, which is rebuilt here from parameters sorted
                // by key: "?start=0&max=20" is recorded as "?max=20&start=0".
                if (!request.params.empty()) {
                    char separator = '?';
                    for (const auto& [key, value] : request.params) {
                        path += separator + key + "=" + value;
                        separator = '&';
                    }
                }
                received_.push_back(RecordedRequest{request.method, path, request.body,
                                                    request.get_header_value("Authorization"),
                                                    request.remote_port});
            }
            // Called after recording, so a client that has its answer can count on the request
            // being in received().
            handler_(request, response);
        };
        server_->Get(".*", serve);
        server_->Post(".*", serve);
        server_->Put(".*", serve);
        server_->set_keep_alive_max_count(1000);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Callers can connect as soon as the constructor returns, and the destructor's stop()
        // meets a running server.
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackHttpServer() {
        // Makes listen_after_bind return; the join after it would otherwise wait forever.
        server_->stop();
        thread_.join();
    }

    // The route and thread lambdas hold `this`, so the object must stay where it is.
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url() const {
        return (secure_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
    }
    int port() const { return port_; }

    std::vector<RecordedRequest> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    Handler handler_;
    // Declared before server_, because members initialise in this order and the server argument
    // must be inspected before it is moved away.
    bool secure_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> received_;
};

// Runs `pump` until `done` holds or `limit` passes; true when `done` held.
template <class Pump, class Done>
bool pumpUntil(Pump&& pump, Done&& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    // `done` is tested before the first pump, so a condition that already holds costs nothing. A
    // pump that blocks is not cut short by the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace game::testing
