#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

class HttpTransport;
struct HttpRequest;

// A failed backend call: refused by the backend, or lost on the way to it.
struct BackendError {
    // The backend's error code, or "network", "timeout", "http_status", "bad_answer" for
    // failures that never produced a backend answer.
    std::string code;
    // The HTTP status of the answer; 0 when no answer arrived.
    int httpStatus = 0;
    std::string message;
    // Field name -> the texts that explain what is wrong with it.
    std::map<std::string, std::vector<std::string>> details;

    // The message, then one line per detail: "field: text; text".
    std::string report() const;
};

struct SignInResult {
    std::string playerId;
    bool newlyCreated = false;
};

// Names the account has; an absent name is empty, which is not the same as an empty text.
struct AccountInfo {
    std::string playerId;
    std::optional<std::string> userName;
    std::optional<std::string> displayName;
};

struct DisplayNameUpdated {
    std::string displayName;
};

struct Statistic {
    std::string name;
    std::int32_t value = 0;
};

using UserData = std::map<std::string, std::string>;

struct UserDataUpdated {
    std::int64_t dataVersion = 0;
};

struct ItemInstance {
    std::string instanceId;
    std::map<std::string, std::string> customData;
};

struct Inventory {
    // In the backend's stable order; callers merge by position.
    std::vector<ItemInstance> items;
    // Balance by two-letter currency code.
    std::map<std::string, std::int32_t> virtualCurrency;
};

// One key of a server function's parameter object; the object keeps the keys in this order.
struct FunctionParameter {
    std::string key;
    std::variant<std::int32_t, std::string> value;
};
using FunctionParameters = std::vector<FunctionParameter>;

// The result object a server function answered with.
class FunctionResult {
  public:
    FunctionResult() = default;
    explicit FunctionResult(std::string json) : json_(std::move(json)) {}

    // The value under `key`: a string as it stands, any other value as JSON text;
    // empty when the result has no such key.
    std::optional<std::string> find(const std::string& key) const;
    // The whole result object as JSON text ("{}" when the function answered none).
    const std::string& json() const { return json_; }

  private:
    std::string json_ = "{}";
};

enum class LeaderboardScope { global, friends };

struct LeaderboardEntry {
    std::int32_t position = 0;  // 0-based
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
};

struct FriendInfo {
    std::string playerId;
    std::string displayName;
};

// The one kind of id an add-friend request names the friend by.
enum class FriendIdKind { playerId, username, email, displayName };

// The answer of a call whose answer carries nothing but its success.
struct Done {};

template <class Answer>
using AnswerHandler = std::function<void(const Answer&)>;
using ErrorHandler = std::function<void(const BackendError&)>;

// Starts a sign-in without asking the player (one of GameBackend's four), with these handlers.
using SessionRenewal = std::function<void(AnswerHandler<SignInResult>, ErrorHandler)>;

// The game's client of the game backend. Every call returns at once; later exactly one of its
// two handlers runs on the main loop, when the transport is pumped. An empty handler is allowed
// and means the outcome is ignored. Calls made before sign-in that need a signed-in player
// return false, send nothing and run neither handler. When the backend answers that the session
// is unknown or expired, the client signs in again once through the session renewal and repeats
// the call; a renewal that fails, or a renewed session that is gone too, is told to the
// session-lost handler and the call's error handler. Main thread only.
class GameBackend {
  public:
    // `baseUrl` is the backend's root, e.g. "http://127.0.0.1:8080".
    GameBackend(HttpTransport& transport, std::string baseUrl);
    ~GameBackend();
    GameBackend(const GameBackend&) = delete;
    GameBackend& operator=(const GameBackend&) = delete;

    // The title identifier goes with the Facebook sign-in; set it before the first sign-in.
    void setTitleId(std::string titleId);
    const std::string& titleId() const;
    const std::string& baseUrl() const;

    // True once a sign-in or registration succeeded (its answer handler sees it true).
    bool isSignedIn() const;
    // The signed-in player's id; empty before sign-in.
    const std::string& playerId() const;

    // How to sign in again silently when a session is gone; none: calls fail with the backend's
    // error.
    void setSessionRenewal(SessionRenewal renew);
    // Told when the session is lost for good.
    void onSessionLost(ErrorHandler handler);

    // Sign-ins; each replaces the current session when it succeeds.
    void loginWithDeviceId(const std::string& deviceId, AnswerHandler<SignInResult> onAnswer,
                           ErrorHandler onError);
    void loginWithEmail(const std::string& email, const std::string& password,
                        AnswerHandler<SignInResult> onAnswer, ErrorHandler onError);
    void loginWithFacebook(const std::string& accessToken, AnswerHandler<SignInResult> onAnswer,
                           ErrorHandler onError);
    void registerAccount(const std::string& email, const std::string& password,
                         const std::string& userName, AnswerHandler<SignInResult> onAnswer,
                         ErrorHandler onError);

    // Operations of the signed-in player; false when not signed in (nothing sent).
    // Extends the session by the backend's session lifetime.
    bool refreshSession(AnswerHandler<Done> onAnswer, ErrorHandler onError);
    bool addEmailLogin(const std::string& email, const std::string& password,
                       const std::string& userName, AnswerHandler<Done> onAnswer,
                       ErrorHandler onError);
    bool updateDisplayName(const std::string& displayName,
                           AnswerHandler<DisplayNameUpdated> onAnswer, ErrorHandler onError);
    bool getAccountInfo(AnswerHandler<AccountInfo> onAnswer, ErrorHandler onError);
    bool getPlayerStatistics(AnswerHandler<std::vector<Statistic>> onAnswer, ErrorHandler onError);
    bool updatePlayerStatistic(const std::string& name, std::int32_t value,
                               AnswerHandler<Done> onAnswer, ErrorHandler onError);
    // All keys of the signed-in player's user data.
    bool getUserData(AnswerHandler<UserData> onAnswer, ErrorHandler onError);
    bool updateUserData(const UserData& data, AnswerHandler<UserDataUpdated> onAnswer,
                        ErrorHandler onError);
    bool getInventory(AnswerHandler<Inventory> onAnswer, ErrorHandler onError);
    // Runs the server function `name`; the backend records the run in its event log.
    bool executeFunction(const std::string& name, const FunctionParameters& parameters,
                         AnswerHandler<FunctionResult> onAnswer, ErrorHandler onError);
    bool getLeaderboard(const std::string& statisticName, std::int32_t startPosition,
                        std::int32_t maxEntries, LeaderboardScope scope,
                        AnswerHandler<std::vector<LeaderboardEntry>> onAnswer,
                        ErrorHandler onError);
    // Friends that came from Facebook or Steam are not listed.
    bool getFriends(AnswerHandler<std::vector<FriendInfo>> onAnswer, ErrorHandler onError);
    bool addFriend(FriendIdKind kind, const std::string& id, AnswerHandler<Done> onAnswer,
                   ErrorHandler onError);

  private:
    struct Session;

    bool requireSignIn(const char* operation) const;
    template <class Answer>
    void submitSessionCall(HttpRequest request, Answer (*decode)(const nlohmann::json&),
                           AnswerHandler<Answer> onAnswer, ErrorHandler onError);
    void submitSignIn(HttpRequest request, AnswerHandler<SignInResult> onAnswer,
                      ErrorHandler onError);

    HttpTransport& transport_;
    std::string baseUrl_;
    std::string titleId_;
    std::shared_ptr<Session> session_;
};

}  // namespace game
