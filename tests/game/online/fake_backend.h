#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/online/game_backend.h"
#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"

namespace game::testing {

// A scripted game backend on a loopback port: every answer is set by the test, every request
// is recorded. Starts with answers for the sign-ins, empty statistics and inventory, account
// info, user data, a statistic write and every server function; other routes answer 404.
class FakeBackend {
  public:
    FakeBackend();

    std::string url() const { return server_.url(); }

    // Sets the answer of "METHOD /path" (e.g. "GET /v1/stats").
    void answer(const std::string& route, int status, const std::string& body);
    // A backend error answer with this code and message (and optional details JSON object).
    void fail(const std::string& route, int status, const std::string& code,
              const std::string& message, const std::string& detailsJson = "{}");
    void setStatistics(const std::string& statisticsJson);
    void setInventory(const std::string& itemsJson, const std::string& currenciesJson);
    // Requests that carry this session token are answered 401 unauthorized from now on.
    void expireToken(const std::string& token);

    // The requests to "METHOD /path" since the last forgetRequests().
    std::vector<RecordedRequest> requestsTo(const std::string& route) const;
    std::vector<RecordedRequest> requests() const;
    void forgetRequests();

  private:
    void serve(const httplib::Request& request, httplib::Response& response);

    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::vector<std::string> expiredTokens_;
    size_t forgotten_ = 0;
    LoopbackHttpServer server_;
};

// The real backend client and transport talking to a FakeBackend.
struct BackendFixture {
    FakeBackend fake;
    HttpTransport transport;
    GameBackend backend{transport, fake.url()};

    // Pumps until every request sent so far has been answered and its handler has run.
    bool settle(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Signs in by device id and waits for the answer.
    bool signIn();
};

}  // namespace game::testing
