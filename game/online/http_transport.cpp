/*
 * Runs HTTP requests on one worker thread and brings the answers back to the main loop. submit
 * queues an exchange and wakes the worker, which starts a libcurl transfer for it, collects the
 * body, calls finish and moves the exchange to the finished list; pump or pumpInStep later takes
 * that list and runs deliver on the caller's thread. The threads share the two mutex-guarded
 * lists, the stop flag and an atomic hint that something has finished. While the worker runs, it
 * alone drives the libcurl handles, and the main loop does no more than wake it.
 */
#include "game/online/http_transport.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>

namespace game {

namespace {

// libcurl's global set-up is not safe to race with itself; the first transport does it.
void initialiseCurlOnce() {
    // call_once does not count a call that throws, so after a failed set-up the next transport
    // tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("cannot initialise libcurl");
    });
}

// Easy handles kept for reuse between transfers.
constexpr std::size_t idleHandleLimit = 8;
constexpr long maxConnectionsPerHost = 4;

}  // namespace

struct HttpTransport::Worker {
    // One request on the wire, owned by the worker thread.
    struct Transfer {
        // Owning the exchange keeps its request alive for the whole transfer; libcurl reads the
        // request body straight from it.
        std::unique_ptr<HttpExchange> exchange;
        curl_slist* headers = nullptr;
        std::string body;
        std::size_t maxBytes = 0;
        bool tooLarge = false;
        // libcurl writes here through a plain pointer, so a Transfer must keep its address while
        // it runs; that is why active holds it by unique_ptr.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    explicit Worker(HttpTransportSettings settingsIn) : settings(settingsIn) {
        multi = curl_multi_init();
        if (multi == nullptr) throw std::runtime_error("cannot create a libcurl multi handle");
        // A few kept-alive connections carry the game's traffic; more requests wait their turn.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, maxConnectionsPerHost);
    }

    // Runs after the worker thread has been joined, so it takes no lock. Easy handles leave the
    // multi handle before they are cleaned up, and the multi handle goes last. Exchanges still
    // held in active or in the lists are destroyed undelivered.
    ~Worker() {
        for (auto& [easy, transfer] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(transfer->headers);
        }
        for (CURL* easy : idle)
            curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }

    void run();
    void start(std::unique_ptr<HttpExchange> exchange);
    void complete(CURL* easy, CURLcode result);
    CURL* takeHandle();

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user);

    const HttpTransportSettings settings;
    CURLM* multi = nullptr;

    std::mutex mutex;
    std::vector<std::unique_ptr<HttpExchange>> submitted;  // guarded by mutex
    std::vector<std::unique_ptr<HttpExchange>> finished;   // guarded by mutex
    bool stopping = false;                                 // guarded by mutex
    // Lets pump return without taking the mutex when nothing has finished. It is changed only with
    // the mutex held, together with finished, so clearing it cannot hide an exchange added at the
    // same moment.
    std::atomic<bool> anyFinished{false};
    std::condition_variable finishedMore;  // notified with mutex held after `finished` grew

    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
    std::vector<CURL*> idle;                            // worker thread only
};

// libcurl calls this for each piece of the body. With a limit of 100 bytes and 90 stored, a piece
// of 10 still fits while one of 11 is dropped whole, and tooLarge then tells complete why the
// transfer failed.
std::size_t HttpTransport::Worker::write(char* data, std::size_t size, std::size_t count,
                                         void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // makes libcurl abort the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

CURL* HttpTransport::Worker::takeHandle() {
    if (idle.empty()) return curl_easy_init();
    CURL* easy = idle.back();
    idle.pop_back();
    // Clears the options of the previous transfer, whose pointers to its body, headers and error
    // buffer no longer lead anywhere.
    curl_easy_reset(easy);
    return easy;
}

void HttpTransport::Worker::start(std::unique_ptr<HttpExchange> exchange) {
    auto transfer = std::make_unique<Transfer>();
    transfer->maxBytes = settings.maxAnswerBytes;
    // The reference survives the move below: only ownership passes to the transfer, the exchange
    // itself stays where it is.
    const HttpRequest& request = exchange->request();
    transfer->exchange = std::move(exchange);

    CURL* easy = takeHandle();
    // Without a handle the exchange still goes through finish and the finished list, like a
    // completed one. Otherwise it would stay pending for good and pumpInStep would run into its
    // timeout.
    if (easy == nullptr) {
        HttpResponse response;
        response.failure = HttpResponse::Failure::network;
        response.failureText = request.method + " " + request.url + ": cannot create a request";
        transfer->exchange->finish(std::move(response));
        std::lock_guard lock(mutex);
        finished.push_back(std::move(transfer->exchange));
        anyFinished.store(true, std::memory_order_release);
        finishedMore.notify_all();
        return;
    }
    for (const std::string& header : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    // A bare "Expect:" stops libcurl from waiting for "100 Continue" on larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl must not use signals for its time-outs in a program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.requestTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    if (!settings.caBundle.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caBundle.c_str());
    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl keeps just the pointer, so the body must outlive the transfer. The explicit size
        // lets a body contain zero bytes. POSTFIELDS makes the request a POST; for another method
        // such as PUT, CUSTOMREQUEST then replaces only the verb.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_multi_add_handle(multi, easy);
    active.emplace(easy, std::move(transfer));
}

// Turns an ended transfer into a response, recycles its handle and passes the exchange on to the
// main loop. The handle must be in active, since the lookup result is used unchecked.
void HttpTransport::Worker::complete(CURL* easy, CURLcode result) {
    auto found = active.find(easy);
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    active.erase(found);
    curl_multi_remove_handle(multi, easy);

    const HttpRequest& request = transfer->exchange->request();
    HttpResponse response;
    // CURLE_OK means that an answer arrived, whatever its status: a 404 also comes through here,
    // with status 404 and failure none.
    if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        // The text belongs to the easy handle, so it is copied before the handle is reused. It
        // stays null when the answer named no content type.
        char* contentType = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
        if (contentType != nullptr) response.contentType = contentType;
        response.body = std::move(transfer->body);
    } else {
        const std::string what =
            transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result);
        // Checked first because the abort from write reaches this point as a plain write error,
        // which would otherwise be reported as a network failure.
        if (transfer->tooLarge) {
            response.failure = HttpResponse::Failure::tooLarge;
            response.failureText = request.method + " " + request.url +
                                   ": the answer is larger than " +
                                   std::to_string(settings.maxAnswerBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            response.failure = HttpResponse::Failure::timeout;
            response.failureText = request.method + " " + request.url + " timed out: " + what;
        } else {
            response.failure = HttpResponse::Failure::network;
            response.failureText = request.method + " " + request.url + " failed: " + what;
        }
    }
    // libcurl does not copy the header list, so it is freed only now that the transfer is off the
    // multi handle.
    curl_slist_free_all(transfer->headers);
    transfer->headers = nullptr;
    if (idle.size() < idleHandleLimit)
        idle.push_back(easy);
    else
        curl_easy_cleanup(easy);

    // finish runs without the lock, so slow work in it does not hold up submit or pump. It must
    // come before the push, because the main loop may take the exchange as soon as the lock is
    // released.
    transfer->exchange->finish(std::move(response));
    std::lock_guard lock(mutex);
    finished.push_back(std::move(transfer->exchange));
    anyFinished.store(true, std::memory_order_release);
    finishedMore.notify_all();
}

void HttpTransport::Worker::run() {
    std::vector<std::unique_ptr<HttpExchange>> arrived;
    for (;;) {
        {
            // The lock is held just long enough to swap the lists. stopping is tested before the
            // new arrivals are started, so requests still queued at shutdown never go out.
            std::lock_guard lock(mutex);
            if (stopping) return;
            arrived.swap(submitted);
        }
        for (auto& exchange : arrived)
            start(std::move(exchange));
        arrived.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // complete removes the handle from the multi handle, which invalidates the message; both
        // values are therefore read out as arguments beforehand.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) complete(message->easy_handle, message->data.result);
        }
        // Woken early by curl_multi_wakeup when a request is submitted or the transport stops.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

HttpTransport::HttpTransport(HttpTransportSettings settings) {
    initialiseCurlOnce();
    worker_ = std::make_unique<Worker>(settings);
    // The raw pointer is good for the thread's whole life, because the destructor joins the thread
    // before worker_ is released.
    thread_ = std::thread([worker = worker_.get()] { worker->run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    // A wake-up sent while the worker is not polling makes its next curl_multi_poll return at
    // once, so the stop flag is noticed without waiting out the one-second poll.
    curl_multi_wakeup(worker_->multi);
    thread_.join();
}

void HttpTransport::submit(std::unique_ptr<HttpExchange> exchange) {
    pending_.fetch_add(1, std::memory_order_relaxed);
    // Written before the hand-over, since the worker may own the exchange right after it.
    // submissions_ is a plain integer, so submit must stay on one thread.
    exchange->sequence_ = ++submissions_;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->submitted.push_back(std::move(exchange));
    }
    curl_multi_wakeup(worker_->multi);
}

std::size_t HttpTransport::pump() {
    if (!worker_->anyFinished.load(std::memory_order_acquire)) return 0;
    std::vector<std::unique_ptr<HttpExchange>> batch;
    {
        std::lock_guard lock(worker_->mutex);
        batch.swap(worker_->finished);
        worker_->anyFinished.store(false, std::memory_order_relaxed);
    }
    return deliver(std::move(batch));
}

std::size_t HttpTransport::pumpInStep(std::chrono::milliseconds timeout) {
    // Counts exchanges that are queued, on the wire, or finished but undelivered. They all end up
    // in finished, so a list of this size means that nothing is outstanding.
    const std::size_t submitted = pending();
    if (submitted == 0) return 0;
    std::vector<std::unique_ptr<HttpExchange>> batch;
    {
        std::unique_lock lock(worker_->mutex);
        const bool allFinished = worker_->finishedMore.wait_for(
            lock, timeout, [&] { return worker_->finished.size() >= submitted; });
        // With 3 pending and 2 finished the message reads "1 of 3". The finished list is left as
        // it is, so a later pump can still deliver those two.
        if (!allFinished) {
            throw std::runtime_error(
                fmt::format("{} of {} backend requests had no answer after {} ms",
                            submitted - worker_->finished.size(), submitted, timeout.count()));
        }
        batch.swap(worker_->finished);
        worker_->anyFinished.store(false, std::memory_order_relaxed);
    }
    std::sort(batch.begin(), batch.end(),
              [](const auto& a, const auto& b) { return a->sequence_ < b->sequence_; });
    return deliver(std::move(batch));
}

std::size_t HttpTransport::deliver(std::vector<std::unique_ptr<HttpExchange>> batch) {
    std::size_t delivered = 0;
    try {
        for (; delivered < batch.size(); ++delivered) {
            // Counted down before the handler runs, so a handler that reads pending does not count
            // its own exchange, and one that throws is not waited for again.
            pending_.fetch_sub(1, std::memory_order_relaxed);
            auto exchange = std::move(batch[delivered]);
            exchange->deliver();
        }
    } catch (...) {
        // A throwing handler must not cost the other calls their handlers: put them back.
        std::lock_guard lock(worker_->mutex);
        // delivered is still the index of the exchange that threw. If the third of five throws, it
        // is 2, and the exchanges at 3 and 4 go back ahead of any that finished meanwhile, which
        // keeps their order.
        worker_->finished.insert(worker_->finished.begin(),
                                 std::make_move_iterator(batch.begin() + delivered + 1),
                                 std::make_move_iterator(batch.end()));
        if (!worker_->finished.empty()) worker_->anyFinished.store(true, std::memory_order_relaxed);
        throw;
    }
    return delivered;
}

}  // namespace game
