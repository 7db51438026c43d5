#pragma once

// Reading the backend's JSON answers into the client's answer types. Included only by the
// backend client's own sources and tests: it brings in nlohmann/json.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/online/game_backend.h"
#include "game/online/http_transport.h"

namespace game::backendAnswers {

// An answer whose JSON does not have the expected shape; the message names the field.
class AnswerFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SignIn {
    std::string sessionToken;
    SignInResult result;
};

// Each reader takes the parsed answer object and throws AnswerFormatError when a field it
// needs is missing or of the wrong type.
SignIn signIn(const nlohmann::json& answer);
AccountInfo accountInfo(const nlohmann::json& answer);
DisplayNameUpdated displayName(const nlohmann::json& answer);
std::vector<Statistic> statistics(const nlohmann::json& answer);
UserData userData(const nlohmann::json& answer);
UserDataUpdated userDataUpdated(const nlohmann::json& answer);
Inventory inventory(const nlohmann::json& answer);
FunctionResult functionResult(const nlohmann::json& answer);
std::vector<LeaderboardEntry> leaderboard(const nlohmann::json& answer);
std::vector<FriendInfo> friends(const nlohmann::json& answer);
Done done(const nlohmann::json& answer);

// The error that a response stands for: a transport failure, an HTTP error status (with the
// backend's error object when it sent one), or a success body that is not a JSON object.
// Empty when the response is a success; then `parsed` holds the answer object.
std::optional<BackendError> failureOf(const HttpRequest& request, const HttpResponse& response,
                                      nlohmann::json& parsed);

}  // namespace game::backendAnswers
