/*
 * Turns the game's account, statistics, inventory, leaderboard and friends operations into JSON
 * requests and hands each typed answer or error back on the main loop. An operation builds its
 * request and submits it as a BackendCall: finish() decodes on the transport's worker thread and
 * deliver() later runs one of the two handlers. Session calls share one Session, which holds the
 * current token and queues calls that found it gone until a renewal ends. Sign-ins travel without
 * that session guard, so the Session must already hold the new token when the renewal's own
 * handler releases the queue.
 */
#include "game/online/game_backend.h"

#include <spdlog/spdlog.h>

#include <variant>

#include "game/online/backend_answers.h"
#include "game/online/http_transport.h"
#include "game/online/percent_encoding.h"

namespace game {

namespace answers = backendAnswers;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// What a call made in a session needs of that session.
class SessionGuard {
  public:
    // BackendCall holds its session through this interface because GameBackend::Session is a
    // private type that code outside the class cannot name.
    virtual ~SessionGuard() = default;
    // Read when a call is repeated, not when its loss is noticed, so the repeat carries the token
    // of the renewed session.
    virtual const std::string& currentToken() const = 0;
    // A call made in the session was answered.
    virtual void answered() = 0;
    // The backend says the session a call used is gone. `then(true)` repeats the call in a renewed
    // session; `then(false)` delivers the error, the session being lost for good.
    virtual void lost(const std::string& usedToken, const BackendError& error,
                      std::function<void(bool)> then) = 0;
    // A call repeated in a renewed session found that one gone too.
    virtual void lostAgain(const BackendError& error) = 0;
};

// The backend's answer to a call whose session token is unknown or has expired.
bool sessionGone(const BackendError& error) {
    // Both the status and the code must match. A 401 with any other code goes to the call's error
    // handler like an ordinary refusal, without a renewal.
    return error.httpStatus == 401 && error.code == "unauthorized";
}

// makeRequest() spells the same prefix out. The two texts must stay identical, or tokenOf() and
// setToken() no longer find the header.
const std::string bearer = "Authorization: Bearer ";

// Reads the token back from the request as it was sent, so that a loss can be matched to the
// session that the call really used. Gives an empty text when the request has no such header.
std::string tokenOf(const HttpRequest& request) {
    for (const auto& header : request.headers)
        if (header.rfind(bearer, 0) == 0) return header.substr(bearer.size());
    return {};
}

// Rewrites the header in place and leaves the rest of the request as it was. A request without a
// bearer header stays unchanged, since none is added here.
void setToken(HttpRequest& request, const std::string& token) {
    for (auto& header : request.headers)
        if (header.rfind(bearer, 0) == 0) header = bearer + token;
}

}  // namespace

// Session state shared by the client, the session calls in flight and the sign-in handlers. They
// hold it by shared_ptr, so an answer can still be delivered after the client is gone. It has no
// lock: everything that touches it runs on the main loop.
struct GameBackend::Session final : SessionGuard {
    // Empty until the first sign-in is answered. A renewal leaves the old token here until the new
    // one replaces it, so calls lost in the meantime still compare equal to it and join the queue.
    std::string token;
    std::string playerId;
    SessionRenewal renewal;
    ErrorHandler onLost;
    bool renewing = false;
    // A renewal was made and no call has been answered since: a further loss is the second in a
    // row, which is reported instead of renewed again.
    bool renewedUnanswered = false;
    // One entry per call that waits for the running renewal. Each entry owns its call's request
    // and handlers, and must be run exactly once or that call never reports an outcome.
    std::vector<std::function<void(bool)>> waiting;
    // Weak, because a shared pointer to itself would keep the session alive for ever. The
    // renewal's handlers copy it and do nothing when the session is gone by then.
    std::weak_ptr<Session> self;

    const std::string& currentToken() const override { return token; }
    // Only a successfully decoded answer gets here. A call refused for another reason leaves the
    // flag set.
    void answered() override { renewedUnanswered = false; }

    void lost(const std::string& usedToken, const BackendError& error,
              std::function<void(bool)> then) override {
        // Example: calls A and B leave with token t1, A's loss starts a renewal and the token
        // becomes t2. If B's 401 arrives only now, t1 differs from t2, so B is repeated at once
        // and no second renewal starts.
        if (usedToken != token && !token.empty()) {
            then(true);  // renewed since the call was sent
            return;
        }
        // Without this stop, a backend that refuses each fresh session would send the client round
        // in endless sign-ins. The call is not queued here, so it has to be told its failure
        // directly.
        if (!renewal || renewedUnanswered) {
            lostAgain(error);
            then(false);
            return;
        }
        // Queued before the check below, so the call that starts the renewal waits in the same
        // list as those that arrive while it runs. Three calls lost together cause one sign-in and
        // three repeats.
        waiting.push_back(std::move(then));
        if (renewing) return;
        // Set before the renewal is invoked, so that a handler run from inside it finds the state
        // complete and its reset in renewed() is not overwritten afterwards.
        renewing = true;
        renewal(
            [weak = self](const SignInResult&) {
                if (auto session = weak.lock()) session->renewed(true);
            },
            [weak = self](const BackendError& failure) {
                if (auto session = weak.lock()) {
                    // The session-lost handler hears of the failed sign-in once, with that
                    // sign-in's error. Each queued call then reports its own original error
                    // through renewed(false).
                    session->lostAgain(failure);
                    session->renewed(false);
                }
            });
    }

    // Only reports. The token and the player id stay as they are, and the caller still has to
    // inform the call's own error handler.
    void lostAgain(const BackendError& error) override {
        if (onLost) onLost(error);
    }

    // Ends a renewal and releases the queue. After a failure `renewedUnanswered` is false, so a
    // later loss may try to renew again.
    void renewed(bool ok) {
        renewing = false;
        renewedUnanswered = ok;
        // The list is taken out before it is run, because a repeat or an error handler may lead
        // back into lost() and append to `waiting` while the loop is still going.
        auto repeats = std::move(waiting);
        waiting.clear();
        for (auto& repeat : repeats)
            repeat(ok);
    }
};

namespace {

// One backend call in flight. The answer is decoded on the transport's worker thread; the
// handlers are only ever called, moved or released on the main loop.
template <class Answer>
class BackendCall final : public HttpExchange {
  public:
    using Decode = Answer (*)(const json&);

    // A call made in a session (`session` set) is repeated once, in a renewed session, when the
    // backend says its session is gone.
    BackendCall(HttpRequest request, Decode decode, std::function<void(const Answer&)> onAnswer,
                ErrorHandler onError, std::shared_ptr<SessionGuard> session = nullptr,
                HttpTransport* transport = nullptr, bool repeated = false)
        : HttpExchange(std::move(request)),
          decode_(decode),
          onAnswer_(std::move(onAnswer)),
          onError_(std::move(onError)),
          session_(std::move(session)),
          transport_(transport),
          repeated_(repeated) {}

    // Runs on the worker thread and therefore only fills `outcome_`; handlers and session are left
    // for deliver(). Standard exceptions end here and become a "bad_answer" error, so an answer of
    // an unexpected shape still reaches the error handler.
    void finish(HttpResponse response) override {
        try {
            json parsed;
            if (auto failure = answers::failureOf(request(), response, parsed)) {
                outcome_ = std::move(*failure);
                return;
            }
            // The decoder runs before the variant is changed, so when it throws, the old
            // alternative is still in place and the catch below can assign the error.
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
            // Told before the handler runs, so whatever the handler does next already meets a
            // session that counts as working.
            if (session_) session_->answered();
            if (onAnswer_) onAnswer_(*answer);
            return;
        }
        const BackendError& error = std::get<BackendError>(outcome_);
        if (session_ && sessionGone(error)) {
            // One repeat at most per call. A first loss goes to the session, which decides between
            // renewal and failure; here the handlers move into the repeat, so nothing may be
            // called on this object's own handlers afterwards.
            if (!repeated_) {
                repeatInRenewedSession(error);
                return;
            }
            session_->lostAgain(error);
        }
        if (onError_) onError_(error);
    }

  private:
    // Hands everything needed for a second attempt to the session as one function. Request and
    // error are copied, because that function may run long after this exchange has been destroyed.
    void repeatInRenewedSession(const BackendError& error) {
        session_->lost(tokenOf(request()), error,
                       [request = request(), decode = decode_, onAnswer = std::move(onAnswer_),
                        onError = std::move(onError_), session = session_, transport = transport_,
                        error](bool renewed) mutable {
                           if (!renewed) {
                               if (onError) onError(error);
                               return;
                           }
                           setToken(request, session->currentToken());
                           // The last argument marks the new call as a repeat, which makes
                           // deliver() report a further loss instead of queueing it again.
                           transport->submit(std::make_unique<BackendCall>(
                               std::move(request), decode, std::move(onAnswer), std::move(onError),
                               session, transport, true));
                       });
    }

    Decode decode_;
    std::function<void(const Answer&)> onAnswer_;
    ErrorHandler onError_;
    std::shared_ptr<SessionGuard> session_;
    // Used only to submit the repeat, so it may be null when `session_` is null but must be set
    // along with it. The transport has to outlive the calls that may still be repeated.
    HttpTransport* transport_;
    bool repeated_;
    // BackendError comes first, so a new call starts out holding an empty error and Answer needs
    // no default constructor.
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
    // Reached only by a value outside the enumeration, since the switch names each enumerator.
    return "player_id";
}

}  // namespace

// Fields come out in the map's alphabetical order. With message "Refused" and details email ->
// {"taken", "too long"} the text is "Refused", then on the next line "email: taken; too long".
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
    // With `false` as the last argument a text that is not JSON gives a discarded value instead of
    // an exception. That value is no object either, so the next check covers both cases.
    const nlohmann::json result = nlohmann::json::parse(json_, nullptr, false);
    if (!result.is_object()) return std::nullopt;
    auto found = result.find(key);
    if (found == result.end()) return std::nullopt;
    // For {"skins":"101","count":5}, "skins" gives 101 without quotes and "count" gives the text
    // 5. A key whose value is null is present and gives the text null.
    return found->is_string() ? found->get<std::string>() : found->dump();
}

GameBackend::GameBackend(HttpTransport& transport, std::string baseUrl)
    : transport_(transport),
      baseUrl_(withoutTrailingSlash(std::move(baseUrl))),
      session_(std::make_shared<Session>()) {
    // Possible only now: a weak pointer to the session can be made only once a shared pointer owns
    // it.
    session_->self = session_;
}

void GameBackend::setSessionRenewal(SessionRenewal renew) {
    session_->renewal = std::move(renew);
}

void GameBackend::onSessionLost(ErrorHandler handler) {
    session_->onLost = std::move(handler);
}

// Passing the session and the transport is what makes a call renewable. Operations that need a
// signed-in player must go through here and not through submitCall().
template <class Answer>
void GameBackend::submitSessionCall(HttpRequest request, Answer (*decode)(const json&),
                                    AnswerHandler<Answer> onAnswer, ErrorHandler onError) {
    transport_.submit(std::make_unique<BackendCall<Answer>>(std::move(request), decode,
                                                            std::move(onAnswer), std::move(onError),
                                                            session_, &transport_));
}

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
// Tells that a sign-in was answered at some time, not that the backend still accepts the token. An
// expired session shows only when a call comes back with 401.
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

// An empty token leaves out the authorization header, as the sign-ins need, and a null body leaves
// out both body and content type. The ordered JSON type keeps the keys in the order they were
// written.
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

// Sends a call without a session. A 401 goes straight to its error handler, so a failed sign-in
// inside a renewal cannot start another renewal.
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
            // Token first, handler last: during a renewal `onAnswer` leads to
            // Session::renewed(true), whose repeats read the token at once. A failed sign-in never
            // gets here and leaves the existing session untouched.
            session->token = signIn.sessionToken;
            session->playerId = signIn.result.playerId;
            if (onAnswer) onAnswer(signIn.result);
        };
    submitCall<answers::SignIn>(transport_, std::move(request), &answers::signIn, std::move(start),
                                std::move(onError));
}

void GameBackend::loginWithDeviceId(const std::string& deviceId,
                                    AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
    // A braced list of pairs that start with a string becomes a JSON object, here
    // {"device_id":"..."}.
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
    submitSessionCall<Done>(
        makeRequest("POST", baseUrl_ + "/v1/account/email", session_->token, &body), &answers::done,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updateDisplayName(const std::string& displayName,
                                    AnswerHandler<DisplayNameUpdated> onAnswer,
                                    ErrorHandler onError) {
    if (!requireSignIn("setting the display name")) return false;
    const ordered_json body = {{"display_name", displayName}};
    submitSessionCall<DisplayNameUpdated>(
        makeRequest("PUT", baseUrl_ + "/v1/account/display-name", session_->token, &body),
        &answers::displayName, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getAccountInfo(AnswerHandler<AccountInfo> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the account info")) return false;
    submitSessionCall<AccountInfo>(
        makeRequest("GET", baseUrl_ + "/v1/account", session_->token, nullptr),
        &answers::accountInfo, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getPlayerStatistics(AnswerHandler<std::vector<Statistic>> onAnswer,
                                      ErrorHandler onError) {
    if (!requireSignIn("reading the statistics")) return false;
    submitSessionCall<std::vector<Statistic>>(
        makeRequest("GET", baseUrl_ + "/v1/stats", session_->token, nullptr), &answers::statistics,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updatePlayerStatistic(const std::string& name, std::int32_t value,
                                        AnswerHandler<Done> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("writing a statistic")) return false;
    const ordered_json body = {{"value", value}};
    // The name becomes part of the path and is percent-encoded, since a slash or question mark in
    // it would otherwise change which resource is addressed.
    submitSessionCall<Done>(
        makeRequest("PUT", baseUrl_ + "/v1/stats/" + percentEncoded(name), session_->token, &body),
        &answers::done, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getUserData(AnswerHandler<UserData> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the user data")) return false;
    submitSessionCall<UserData>(
        makeRequest("GET", baseUrl_ + "/v1/user-data", session_->token, nullptr),
        &answers::userData, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::updateUserData(const UserData& data, AnswerHandler<UserDataUpdated> onAnswer,
                                 ErrorHandler onError) {
    if (!requireSignIn("writing the user data")) return false;
    // Starts as an explicit object so that an empty map is sent as {} and not as null.
    ordered_json values = ordered_json::object();
    for (const auto& [key, value] : data)
        values[key] = value;
    const ordered_json body = {{"data", values}};
    submitSessionCall<UserDataUpdated>(
        makeRequest("PUT", baseUrl_ + "/v1/user-data", session_->token, &body),
        &answers::userDataUpdated, std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getInventory(AnswerHandler<Inventory> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("reading the inventory")) return false;
    submitSessionCall<Inventory>(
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
    submitSessionCall<FunctionResult>(
        makeRequest("POST", baseUrl_ + "/v1/functions/" + percentEncoded(name), session_->token,
                    &body),
        &answers::functionResult, std::move(onAnswer), std::move(onError));
    return true;
}

// The answer carries no token, so the current one stays in use. If the session is already gone,
// this call goes through the renewal like the others.
bool GameBackend::refreshSession(AnswerHandler<Done> onAnswer, ErrorHandler onError) {
    if (!requireSignIn("refreshing the session")) return false;
    const ordered_json body = ordered_json::object();
    submitSessionCall<Done>(
        makeRequest("POST", baseUrl_ + "/v1/auth/refresh", session_->token, &body), &answers::done,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getLeaderboard(const std::string& statisticName, std::int32_t startPosition,
                                 std::int32_t maxEntries, LeaderboardScope scope,
                                 AnswerHandler<std::vector<LeaderboardEntry>> onAnswer,
                                 ErrorHandler onError) {
    if (!requireSignIn("reading a leaderboard")) return false;
    // Start 0 and at most 10 entries among friends end in "?start=0&max=10&scope=friends". The
    // numbers are passed on unchecked, so their limits are up to the caller and the backend.
    const std::string url = baseUrl_ + "/v1/leaderboards/" + percentEncoded(statisticName) +
                            "?start=" + std::to_string(startPosition) +
                            "&max=" + std::to_string(maxEntries) +
                            "&scope=" + (scope == LeaderboardScope::friends ? "friends" : "global");
    submitSessionCall<std::vector<LeaderboardEntry>>(
        makeRequest("GET", url, session_->token, nullptr), &answers::leaderboard,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::getFriends(AnswerHandler<std::vector<FriendInfo>> onAnswer,
                             ErrorHandler onError) {
    if (!requireSignIn("reading the friends list")) return false;
    submitSessionCall<std::vector<FriendInfo>>(
        makeRequest("GET", baseUrl_ + "/v1/friends", session_->token, nullptr), &answers::friends,
        std::move(onAnswer), std::move(onError));
    return true;
}

bool GameBackend::addFriend(FriendIdKind kind, const std::string& id, AnswerHandler<Done> onAnswer,
                            ErrorHandler onError) {
    if (!requireSignIn("adding a friend")) return false;
    // The kind selects the key and the id is the value, for example {"username":"..."}, so a
    // request names the friend in one way only.
    const ordered_json body = {{friendKey(kind), id}};
    submitSessionCall<Done>(makeRequest("POST", baseUrl_ + "/v1/friends", session_->token, &body),
                            &answers::done, std::move(onAnswer), std::move(onError));
    return true;
}

}  // namespace game
