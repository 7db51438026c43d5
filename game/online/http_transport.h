#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game {

struct HttpRequest {
    std::string method;  // "GET", "POST", "PUT"
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
};

// What came back for one request: an answer with a status, or a failure to get one.
struct HttpResponse {
    enum class Failure { none, network, timeout, tooLarge };
    Failure failure = Failure::none;
    std::string failureText;  // set when failure != none
    long status = 0;
    std::string contentType;
    std::string body;
};

// One request in flight. The transport calls `finish` on its worker thread once the response is
// complete, then `deliver` on the main loop during `pump`. `finish` must touch nothing the main
// loop uses; `deliver` is where handlers run.
class HttpExchange {
  public:
    explicit HttpExchange(HttpRequest request) : request_(std::move(request)) {}
    virtual ~HttpExchange() = default;
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    const HttpRequest& request() const { return request_; }
    virtual void finish(HttpResponse response) = 0;
    virtual void deliver() = 0;

  private:
    friend class HttpTransport;

    HttpRequest request_;
    std::uint64_t sequence_ = 0;  // the transport's count of submissions, when submitted
};

struct HttpTransportSettings {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{15000};
    // Answers beyond this size are cut off and reported as a failure.
    std::size_t maxAnswerBytes = 16 * 1024 * 1024;
    // PEM file of the certificate authorities that https peers are checked against; empty means
    // the system's store.
    std::string caBundle;
};

// HTTP client on one worker thread (libcurl multi interface): connections are kept alive and
// reused, https URLs use TLS with peer verification, every request has a time-out.
// Finished exchanges wait in a queue until the main loop pumps them.
class HttpTransport {
  public:
    explicit HttpTransport(HttpTransportSettings settings = {});
    // Stops the worker; exchanges still in flight are dropped without being delivered.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Main loop: hands the exchange to the worker and returns at once.
    void submit(std::unique_ptr<HttpExchange> exchange);
    // Main loop: delivers the exchanges finished so far, in the order they finished; exchanges
    // submitted or finished while delivering wait for the next pump. Returns how many ran.
    std::size_t pump();
    // Main loop: waits until every exchange submitted so far has finished, then delivers them
    // in the order they were submitted, so the same calls get their answers in the same frames
    // whatever the worker's timing. Throws std::runtime_error, delivering nothing, when they
    // have not all finished within `timeout`. Returns how many ran.
    std::size_t pumpInStep(std::chrono::milliseconds timeout);
    // Exchanges submitted and not yet delivered.
    std::size_t pending() const { return pending_.load(std::memory_order_relaxed); }

  private:
    struct Worker;

    std::size_t deliver(std::vector<std::unique_ptr<HttpExchange>> batch);

    std::unique_ptr<Worker> worker_;
    std::atomic<std::size_t> pending_{0};
    std::uint64_t submissions_ = 0;
    std::thread thread_;
};

}  // namespace game
