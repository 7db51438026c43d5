#include "game/online/game_backend.h"

#include <spdlog/spdlog.h>

#include <variant>

#include "game/online/backend_answers.h"
#include "game/online/http_transport.h"
#include "game/online/percent_encoding.h"

namespace game {

namespace answers = backend_answers;
using nlohmann::json;
using nlohmann::ordered_json;

struct GameBackend::Session {
    std::string token;
    std::string playerId;
};

namespace {

// One backend call in flight. The answer is decoded on the transport's worker thread; the
// handlers are only ever called, moved or released on the main loop.
template <class Answer>
class BackendCall final : public HttpExchange {
  public:
    using Decode = Answer (*)(const json&);

    BackendCall(HttpRequest request, Decode decode, std::function<void(const Answer&)> onAnswer,
                ErrorHandler onError)
        : HttpExchange(std::move(request)),
          decode_(decode),
          onAnswer_(std::move(onAnswer)),
          onError_(std::move(onError)) {}

    void finish(HttpResponse response) override {
        try {
            json parsed;
            if (auto failure = answers::failureOf(request(), response, parsed)) {
                outcome_ = std::move(*failure);
                return;
            }
            outcome_.template emplace<Answer>(decode_(parsed));
        } catch (const std::exception& e) {
            BackendError error;
            error.code = "bad_answer";
            error.httpStatus = static_cast<int>(response.status);
            error.message = "the game backend's answer to " + request().method + " " +
                            request().url + " is not understood: " + e.what();
            outcome_ = std::move(error);
        }
    }

    void deliver() override {
        if (auto* answer = std::get_if<Answer>(&outcome_)) {
            if (onAnswer_) onAnswer_(*answer);
        } else if (onError_) {
            onError_(std::get<BackendError>(outcome_));
        }
    }

  private:
    Decode decode_;
    std::function<void(const Answer&)> onAnswer_;
    ErrorHandler onError_;
    std::variant<BackendError, Answer> outcome_;
};

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

const char* friendKey(FriendIdKind kind) {
    switch (kind) {
        case FriendIdKind::playerId:
            return "player_id";
        case FriendIdKind::username:
            return "username";
        case FriendIdKind::email:
            return "email";
        case FriendIdKind::displayName:
            return "display_name";
    }
    return "player_id";
}

}  // namespace

std::string BackendError::report() const {
    std::string text = message;
    for (const auto& [field, texts] : details) {
        text += "\n" + field + ":";
        for (std::size_t i = 0; i < texts.size(); ++i)
            text += (i == 0 ? " " : "; ") + texts[i];
    }
    return text;
}

std::optional<std::string> FunctionResult::find(const std::string& key) const {
    const nlohmann::json result = nlohmann::json::parse(json_, nullptr, false);
    if (!result.is_object()) return std::nullopt;
    auto found = result.find(key);
    if (found == result.end()) return std::nullopt;
    return found->is_string() ? found->get<std::string>() : found->dump();
}

GameBackend::GameBackend(HttpTransport& transport, std::string baseUrl)
    : transport_(transport),
      baseUrl_(withoutTrailingSlash(std::move(baseUrl))),
      session_(std::make_shared<Session>()) {}

GameBackend::~GameBackend() = default;

void GameBackend::setTitleId(std::string titleId) {
    titleId_ = std::move(titleId);
}
const std::string& GameBackend::titleId() const {
    return titleId_;
}
const std::string& GameBackend::baseUrl() const {
    return baseUrl_;
}
bool GameBackend::isSignedIn() const {
    return !session_->token.empty();
}
const std::string& GameBackend::playerId() const {
    return session_->playerId;
}

bool GameBackend::requireSignIn(const char* operation) const {
    if (isSignedIn()) return true;
    spdlog::warn("game backend: {} needs a signed-in player; nothing was sent", operation);
    return false;
}

namespace {

HttpRequest makeRequest(const std::string& method, const std::string& url, const std::string& token,
                        const ordered_json* body) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = {"Accept: application/json", "User-Agent: prismfall"};
    if (!token.empty()) request.headers.push_back("Authorization: Bearer " + token);
    if (body != nullptr) {
        request.headers.push_back("Content-Type: application/json");
        request.body = body->dump();
    }
    return request;
}

template <class Answer>
void submitCall(HttpTransport& transport, HttpRequest request, Answer (*decode)(const json&),
                std::function<void(const Answer&)> onAnswer, ErrorHandler onError) {
    transport.submit(std::make_unique<BackendCall<Answer>>(
        std::move(request), decode, std::move(onAnswer), std::move(onError)));
}

}  // namespace

// A sign-in's answer starts the session before the caller's handler sees it.
void GameBackend::submitSignIn(HttpRequest request, AnswerHandler<SignInResult> onAnswer,
                               ErrorHandler onError) {
    std::function<void(const answers::SignIn&)> start =
        [session = session_, onAnswer = std::move(onAnswer)](const answers::SignIn& signIn) {
            session->token = signIn.sessionToken;
            session->playerId = signIn.result.playerId;
            if (onAnswer) onAnswer(signIn.result);
        };
    submitCall<answers::SignIn>(transport_, std::move(request), &answers::signIn, std::move(start),
                                std::move(onError));
}

void GameBackend::loginWithDeviceId(const std::string& deviceId,
                                    AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
    const ordered_json body = {{"device_id", deviceId}};
    submitSignIn(makeRequest("POST", baseUrl_ + "/v1/auth/device", "", &body), std::move(onAnswer),
                 std::move(onError));
}

void GameBackend::loginWithEmail(const std::string& email, const std::string& password,
                                 AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
    const ordered_json body = {{"email", email}, {"password", password}};
    submitSignIn(makeRequest("POST", baseUrl_ + "/v1/auth/email", "", &body), std::move(onAnswer),
                 std::move(onError));
}

void GameBackend::loginWithFacebook(const std::string& accessToken,
                                    AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
    const ordered_json body = {{"access_token", accessToken}, {"title_id", titleId_}};
    submitSignIn(makeRequest("POST", baseUrl_ + "/v1/auth/facebook", "", &body),
                 std::move(onAnswer), std::move(onError));
}

void GameBackend::registerAccount(const std::string& email, const std::string& password,
                                  const std::string& userName, AnswerHandler<SignInResult> onAnswer,
                                  ErrorHandler onError) {
    const ordered_json body = {{"email", email}, {"password", password}, {"username", userName}};
    submitSignIn(makeRequest("POST", baseUrl_ + "/v1/auth/register", "", &body),
                 std::move(onAnswer), std::move(onError));
}

bool GameBackend::addEmailLogin(const std::string& email, const std::string& password,
                                const std::string& userName, AnswerHandler<Done> onAnswer,
                                ErrorHandler onError) {
    if (!requireSignIn("adding an email login")) return false;
    const ordered_json body = {{"email", email}, {"password", password}, {"username", userName}};
    submitCall<Done>(transport_,
                     makeRequest("POST", baseUrl_ + "/v1/account/email", session_->token, &body),
                     &answers::done, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updateDisplayName(const std::string& displayName,
                                    AnswerHandler<DisplayNameUpdated> onAnswer,
                                    ErrorHandler onError) {
    if (!requireSignIn("setting the display name")) return false;
    const ordered_json body = {{"display_name", displayName}};
    submitCall<DisplayNameUpdated>(
        transport_,
        makeRequest("PUT", baseUrl_ + "/v1/account/display-name", session_->token, &body),
        &answers::displayName, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getAccountInfo(AnswerHandler<AccountInfo> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the account info")) return false;
    submitCall<AccountInfo>(transport_,
                            makeRequest("GET", baseUrl_ + "/v1/account", session_->token, nullptr),
                            &answers::accountInfo, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getPlayerStatistics(AnswerHandler<std::vector<Statistic>> onAnswer,
                                      ErrorHandler onError) {
    if (!requireSignIn("reading the statistics")) return false;
    submitCall<std::vector<Statistic>>(
        transport_, makeRequest("GET", baseUrl_ + "/v1/stats", session_->token, nullptr),
        &answers::statistics, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updatePlayerStatistic(const std::string& name, std::int32_t value,
                                        AnswerHandler<Done> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("writing a statistic")) return false;
    const ordered_json body = {{"value", value}};
    submitCall<Done>(
        transport_,
        makeRequest("PUT", baseUrl_ + "/v1/stats/" + percentEncoded(name), session_->token, &body),
        &answers::done, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getUserData(AnswerHandler<UserData> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the user data")) return false;
    submitCall<UserData>(transport_,
                         makeRequest("GET", baseUrl_ + "/v1/user-data", session_->token, nullptr),
                         &answers::userData, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updateUserData(const UserData& data, AnswerHandler<UserDataUpdated> onAnswer,
                                 ErrorHandler onError) {
    if (!requireSignIn("writing the user data")) return false;
    ordered_json values = ordered_json::object();
    for (const auto& [key, value] : data)
        values[key] = value;
    const ordered_json body = {{"data", values}};
    submitCall<UserDataUpdated>(
        transport_, makeRequest("PUT", baseUrl_ + "/v1/user-data", session_->token, &body),
        &answers::userDataUpdated, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getInventory(AnswerHandler<Inventory> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the inventory")) return false;
    submitCall<Inventory>(transport_,
                          makeRequest("GET", baseUrl_ + "/v1/inventory", session_->token, nullptr),
                          &answers::inventory, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::executeFunction(const std::string& name, const FunctionParameters& parameters,
                                  AnswerHandler<FunctionResult> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("running a server function")) return false;
    ordered_json params = ordered_json::object();
    for (const FunctionParameter& parameter : parameters)
        std::visit([&](const auto& value) { params[parameter.key] = value; }, parameter.value);
    const ordered_json body = {{"params", params}, {"log_event", true}};
    submitCall<FunctionResult>(
        transport_,
        makeRequest("POST", baseUrl_ + "/v1/functions/" + percentEncoded(name), session_->token,
                    &body),
        &answers::functionResult, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getLeaderboard(const std::string& statisticName, std::int32_t startPosition,
                                 std::int32_t maxEntries, LeaderboardScope scope,
                                 AnswerHandler<std::vector<LeaderboardEntry>> onAnswer,
                                 ErrorHandler onError) {
    if (!requireSignIn("reading a leaderboard")) return false;
    const std::string url = baseUrl_ + "/v1/leaderboards/" + percentEncoded(statisticName) +
                            "?start=" + std::to_string(startPosition) +
                            "&max=" + std::to_string(maxEntries) +
                            "&scope=" + (scope == LeaderboardScope::friends ? "friends" : "global");
    submitCall<std::vector<LeaderboardEntry>>(
        transport_, makeRequest("GET", url, session_->token, nullptr), &answers::leaderboard,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getFriends(AnswerHandler<std::vector<FriendInfo>> onAnswer,
                             ErrorHandler onError) {
    if (!requireSignIn("reading the friends list")) return false;
    submitCall<std::vector<FriendInfo>>(
        transport_, makeRequest("GET", baseUrl_ + "/v1/friends", session_->token, nullptr),
        &answers::friends, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::addFriend(FriendIdKind kind, const std::string& id, AnswerHandler<Done> onAnswer,
                            ErrorHandler onError) {
    if (!requireSignIn("adding a friend")) return false;
    const ordered_json body = {{friendKey(kind), id}};
    submitCall<Done>(transport_,
                     makeRequest("POST", baseUrl_ + "/v1/friends", session_->token, &body),
                     &answers::done, std::move(onAnswer), std::move(onError));
    return true;
}

}  // namespace game
