/*
 * Answers HTTP requests from a map keyed by method and path, so a test decides what the client
 * under test receives. The constructor fills the map with a starting set, and answer(), together
 * with fail(), setStatistics() and setInventory() built on it, replaces single entries later.
 * serve() runs for each incoming request and tries expired tokens first, then the map, then falls
 * back to 404. mutex_ guards the map, the expired tokens and the forgotten count, which the
 * serving side and the test both use. BackendFixture adds the pumping that lets the client's
 * handlers run.
 */
#include "tests/game/online/fake_backend.h"

namespace game::testing {
namespace {

const char* signInAnswer = R"({"session_token": "token-1", "player_id": "00000000000000A1",
                               "newly_created": false})";
const char* functionNames[] = {
    "grantItem",  "sellItem",           "upgradeItem",   "equipItem",
    "BuyEnergy",  "BuyMoney",           "BuyScrap",      "BuyCyberCoins",
    "AddMoney",   "ConsumeCyberCoins",  "ConsumeEnergy", "UpdateHighestDifficulty",
    "BuyHealth",  "BuyDamagePerBullet", "BuyArmor",      "BuyDOTArmor",
    "SetVersion", "AddCurrency",        "SubCurrency",   "UnlockSkin"};

}  // namespace

// server_ is declared last in the class, so the mutex and the maps exist before the handler can
// touch them, and they outlive it on destruction. Keep that member order.
FakeBackend::FakeBackend()
    : server_([this](const httplib::Request& request, httplib::Response& response) {
          serve(request, response);
      }) {
    // The server already exists when this body runs, so the map is filled under the same lock that
    // serve() takes.
    std::lock_guard lock(mutex_);
    for (const char* route :
         {"POST /v1/auth/device", "POST /v1/auth/email", "POST /v1/auth/facebook"})
        answers_[route] = {200, signInAnswer};
    answers_["POST /v1/auth/register"] = {
        200, R"({"session_token": "token-1", "player_id": "00000000000000A1",
                 "newly_created": true})"};
    answers_["POST /v1/account/email"] = {200, R"({"player_id": "00000000000000A1"})"};
    answers_["PUT /v1/account/display-name"] = {200, R"({"display_name": "Nova"})"};
    answers_["GET /v1/account"] = {
        200, R"({"player_id": "00000000000000A1", "username": "nova", "display_name": "Nova",
                 "email": null})"};
    answers_["GET /v1/stats"] = {200, R"({"statistics": {}})"};
    answers_["GET /v1/inventory"] = {200, R"({"items": [], "currencies": {}})"};
    answers_["GET /v1/user-data"] = {200, R"({"data": {}, "data_version": 0})"};
    answers_["PUT /v1/user-data"] = {200, R"({"data_version": 1})"};
    for (const char* name : functionNames)
        answers_[std::string("POST /v1/functions/") + name] = {200, R"({"result": {}})"};
    answers_["POST /v1/functions/UpdatePlayerStats"] = {
        200, R"({"result": {"messageValue": "Statistics updated"}})"};
}

void FakeBackend::serve(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string authorization = request.get_header_value("Authorization");
    // Checked before the route lookup, so an expired token gets 401 even on a route that has no
    // answer.
    for (const auto& token : expiredTokens_) {
        if (authorization == "Bearer " + token) {
            response.status = 401;
            response.set_content(
                R"({"error": {"code": "unauthorized", "message": "The session )"
                R"(token is unknown or has expired; sign in again", "details": {}}})",
                "application/json");
            return;
        }
    }
    std::string route = request.method + " " + request.path;
    // Folds the statistic's name into one key: "PUT /v1/stats/Level" is looked up as "PUT
    // /v1/stats/{name}", which is also the key to pass to answer().
    if (route.rfind("PUT /v1/stats/", 0) == 0) route = "PUT /v1/stats/{name}";
    const auto found = answers_.find(route);
    if (found == answers_.end()) {
        response.status = 404;
        response.set_content(
            R"({"error": {"code": "not_found", "message": "no such route", "details": {}}})",
            "application/json");
        return;
    }
    response.status = found->second.first;
    response.set_content(found->second.second, "application/json");
}

void FakeBackend::answer(const std::string& route, int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    answers_[route] = {status, body};
}

void FakeBackend::fail(const std::string& route, int status, const std::string& code,
                       const std::string& message, const std::string& detailsJson) {
    // Code and message are pasted in unescaped, so they must already be valid inside a JSON
    // string, and detailsJson must be a whole JSON value. The lock is left to answer(), because
    // std::mutex cannot be locked twice by one thread.
    answer(route, status,
           R"({"error": {"code": ")" + code + R"(", "message": ")" + message + R"(", "details": )" +
               detailsJson + "}}");
}

void FakeBackend::setStatistics(const std::string& statisticsJson) {
    answer("GET /v1/stats", 200, R"({"statistics": )" + statisticsJson + "}");
}

void FakeBackend::setInventory(const std::string& itemsJson, const std::string& currenciesJson) {
    answer("GET /v1/inventory", 200,
           R"({"items": )" + itemsJson + R"(, "currencies": )" + currenciesJson + "}");
}

void FakeBackend::expireToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    expiredTokens_.push_back(token);
}

std::vector<RecordedRequest> FakeBackend::requests() const {
    auto all = server_.received();
    std::lock_guard lock(mutex_);
    // forgotten_ counts from the start of the server's record: with 5 requests received and 3
    // forgotten, the last 2 remain.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(forgotten_));
    return all;
}

std::vector<RecordedRequest> FakeBackend::requestsTo(const std::string& route) const {
    std::vector<RecordedRequest> matching;
    for (const auto& request : requests())
        if (request.method + " " + request.path == route) matching.push_back(request);
    return matching;
}

void FakeBackend::forgetRequests() {
    // Only the count is kept; the server's own record is not shortened.
    const size_t seen = server_.received().size();
    std::lock_guard lock(mutex_);
    forgotten_ = seen;
}

bool BackendFixture::settle(std::chrono::milliseconds limit) {
    return pumpUntil([this] { transport.pump(); }, [this] { return transport.pending() == 0; },
                     limit);
}

bool BackendFixture::signIn() {
    backend.loginWithDeviceId("device-under-test", {}, {});
    // Both handlers are empty, so the outcome is read from the session state alone and a refused
    // sign-in leaves no error text here.
    return pumpUntil([this] { transport.pump(); }, [this] { return backend.isSignedIn(); });
}

}  // namespace game::testing
