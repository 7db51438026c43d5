/*
 * Turns the backend's HTTP responses into typed answers or errors. failureOf comes first: it sorts
 * out transport failures, error statuses and bodies that are not JSON objects, and fills the
 * parsed answer only for a success. One of the readers then picks its fields from that object
 * through small checked accessors. These carry the path of the field along, so that an
 * AnswerFormatError can name the exact place, such as "items[2].instance_id".
 */
#include "game/online/backend_answers.h"

#include <limits>

namespace game::backendAnswers {

namespace {

using nlohmann::json;

// Only numbers are quoted with their value, because a number may have the right type and still be
// out of range. Other values are named by type alone, so a text from the answer does not end up in
// the error message.
std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "the number " + value.dump();
    }
}

[[noreturn]] void wrongType(const std::string& path, const char* expected, const json& value) {
    throw AnswerFormatError("\"" + path + "\" should be " + expected + " but is " +
                            describe(value));
}

// An empty path means the top level of the answer, so the message then names the bare key. The
// returned reference points into the given object and is valid only as long as that object is.
const json& member(const json& object, const std::string& path, const char* key) {
    auto found = object.find(key);
    if (found == object.end())
        throw AnswerFormatError("\"" + (path.empty() ? "" : path + ".") + key + "\" is missing");
    return *found;
}

std::string childPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

const json& objectAt(const json& object, const std::string& path, const char* key) {
    const json& value = member(object, path, key);
    if (!value.is_object()) wrongType(childPath(path, key), "an object", value);
    return value;
}

const json& arrayAt(const json& object, const std::string& path, const char* key) {
    const json& value = member(object, path, key);
    if (!value.is_array()) wrongType(childPath(path, key), "an array", value);
    return value;
}

std::string textOf(const json& value, const std::string& path) {
    if (!value.is_string()) wrongType(path, "a text", value);
    return value.get<std::string>();
}

std::string textAt(const json& object, const std::string& path, const char* key) {
    return textOf(member(object, path, key), childPath(path, key));
}

// A name the account may not have yet: null or absent.
std::optional<std::string> optionalTextAt(const json& object, const std::string& path,
                                          const char* key) {
    auto found = object.find(key);
    // Only null and absent count as no name; a value of another type, such as a number, still
    // throws.
    if (found == object.end() || found->is_null()) return std::nullopt;
    return textOf(*found, childPath(path, key));
}

std::int64_t integerOf(const json& value, const std::string& path) {
    // The JSON library stores non-negative integers as unsigned, so this case is the usual one and
    // must be tested first. A value above the signed 64-bit maximum would turn negative in the
    // cast and is refused instead.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            wrongType(path, "an integer", value);
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    // Fractional numbers are refused even when whole: 5.0 is stored as floating point and does not
    // pass as an integer.
    if (!value.is_number_integer()) wrongType(path, "an integer", value);
    return value.get<std::int64_t>();
}

std::int32_t int32Of(const json& value, const std::string& path) {
    const std::int64_t number = integerOf(value, path);
    // The range is checked on the 64-bit value before narrowing: 2147483648 is reported as not a
    // 32-bit integer instead of wrapping to -2147483648.
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        wrongType(path, "a 32-bit integer", value);
    return static_cast<std::int32_t>(number);
}

std::int32_t int32At(const json& object, const std::string& path, const char* key) {
    return int32Of(member(object, path, key), childPath(path, key));
}

// The array under `key`, each element an object read by `read(element, path)`.
template <class Element, class Read>
std::vector<Element> listAt(const json& answer, const char* key, Read read) {
    std::vector<Element> elements;
    const json& list = arrayAt(answer, "", key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index becomes part of the path, so a fault in the third friend is reported under
        // "friends[2]". One bad element throws and drops the whole list, while an empty array
        // gives an empty list.
        const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) wrongType(path, "an object", list[i]);
        elements.push_back(read(list[i], path));
    }
    return elements;
}

}  // namespace

SignIn signIn(const json& answer) {
    SignIn signIn;
    signIn.sessionToken = textAt(answer, "", "session_token");
    // An empty token has the right type but is refused here, so a SignIn that is returned always
    // carries a non-empty one.
    if (signIn.sessionToken.empty()) throw AnswerFormatError("\"session_token\" is empty");
    signIn.result.playerId = textAt(answer, "", "player_id");
    const json& created = member(answer, "", "newly_created");
    if (!created.is_boolean()) wrongType("newly_created", "a boolean", created);
    signIn.result.newlyCreated = created.get<bool>();
    return signIn;
}

AccountInfo accountInfo(const json& answer) {
    return AccountInfo{textAt(answer, "", "player_id"), optionalTextAt(answer, "", "username"),
                       optionalTextAt(answer, "", "display_name")};
}

DisplayNameUpdated displayName(const json& answer) {
    return DisplayNameUpdated{textAt(answer, "", "display_name")};
}

std::vector<Statistic> statistics(const json& answer) {
    std::vector<Statistic> statistics;
    // The members of this object are data, not fixed fields: each key is a statistic's name. An
    // empty object gives an empty list, but the "statistics" member itself must be there.
    for (const auto& [name, value] : objectAt(answer, "", "statistics").items())
        statistics.push_back(Statistic{name, int32Of(value, "statistics." + name)});
    return statistics;
}

UserData userData(const json& answer) {
    UserData data;
    for (const auto& [key, value] : objectAt(answer, "", "data").items())
        data.emplace(key, textOf(value, "data." + key));
    return data;
}

UserDataUpdated userDataUpdated(const json& answer) {
    return UserDataUpdated{integerOf(member(answer, "", "data_version"), "data_version")};
}

Inventory inventory(const json& answer) {
    Inventory inventory;
    inventory.items =
        listAt<ItemInstance>(answer, "items", [](const json& item, const std::string& path) {
            ItemInstance instance;
            instance.instanceId = textAt(item, path, "instance_id");
            // "custom_data" is required for each item, though it may be empty, and its values must
            // be texts: a number in one item makes the whole inventory fail.
            for (const auto& [key, value] : objectAt(item, path, "custom_data").items())
                instance.customData.emplace(key, textOf(value, path + ".custom_data." + key));
            return instance;
        });
    for (const auto& [code, balance] : objectAt(answer, "", "currencies").items())
        inventory.virtualCurrency.emplace(code, int32Of(balance, "currencies." + code));
    return inventory;
}

FunctionResult functionResult(const json& answer) {
    // The result must be a JSON object, but its fields are not checked here; it is handed on as
    // JSON text.
    return FunctionResult(objectAt(answer, "", "result").dump());
}

std::vector<LeaderboardEntry> leaderboard(const json& answer) {
    return listAt<LeaderboardEntry>(
        answer, "entries", [](const json& entry, const std::string& path) {
            // A player without a display name gets an empty one here, whereas accountInfo keeps
            // the difference between no name and an empty name.
            return LeaderboardEntry{int32At(entry, path, "position"),
                                    textAt(entry, path, "player_id"),
                                    optionalTextAt(entry, path, "display_name").value_or(""),
                                    int32At(entry, path, "value")};
        });
}

std::vector<FriendInfo> friends(const json& answer) {
    return listAt<FriendInfo>(answer, "friends", [](const json& entry, const std::string& path) {
        return FriendInfo{textAt(entry, path, "player_id"),
                          optionalTextAt(entry, path, "display_name").value_or("")};
    });
}

Done done(const json&) {
    return Done{};
}

namespace {

// A short, printable excerpt of a body that is not what it should be.
std::string excerpt(const std::string& body) {
    constexpr std::size_t limit = 120;
    std::string shown;
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there,
    // compare below 0x20 and be blanked. Line breaks and other control characters become spaces,
    // which keeps the excerpt on one line.
    for (char c : body.substr(0, limit))
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    if (body.size() > limit) shown += "...";
    return shown.empty() ? "an empty body" : "\"" + shown + "\"";
}

// The backend's own error object, when the body carries one with a message.
std::optional<BackendError> backendErrorIn(const std::string& body, long status) {
    // With exceptions switched off, a body that is not JSON gives a discarded value, which is not
    // an object, so an HTML error page ends here with nullopt.
    const json parsed = json::parse(body, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto error = parsed.find("error");
    if (error == parsed.end() || !error->is_object()) return std::nullopt;
    auto message = error->find("message");
    if (message == error->end() || !message->is_string()) return std::nullopt;

    BackendError result;
    result.httpStatus = static_cast<int>(status);
    result.message = message->get<std::string>();
    auto code = error->find("code");
    // Only the message is required; without a text code the error gets the same code as a failure
    // with no error object.
    result.code =
        (code != error->end() && code->is_string()) ? code->get<std::string>() : "http_status";
    auto details = error->find("details");
    if (details != error->end() && details->is_object()) {
        for (const auto& [field, texts] : details->items()) {
            // The entry is created before the value is looked at, so a field with neither a text
            // nor an array is still listed, with no texts. A single text becomes a list of one,
            // and ["too short", 8] becomes "too short" and "8".
            std::vector<std::string>& list = result.details[field];
            if (texts.is_string()) list.push_back(texts.get<std::string>());
            if (texts.is_array())
                for (const json& text : texts)
                    list.push_back(text.is_string() ? text.get<std::string>() : text.dump());
        }
    }
    return result;
}

}  // namespace

std::optional<BackendError> failureOf(const HttpRequest& request, const HttpResponse& response,
                                      json& parsed) {
    const std::string call = request.method + " " + request.url;
    BackendError error;
    switch (response.failure) {
        case HttpResponse::Failure::network:
            error.code = "network";
            break;
        case HttpResponse::Failure::timeout:
            error.code = "timeout";
            break;
        case HttpResponse::Failure::tooLarge:
            error.code = "bad_answer";
            break;
        case HttpResponse::Failure::none:
            break;
    }
    // Transport failures are settled before the status and body are looked at, and they leave
    // httpStatus unset.
    if (response.failure != HttpResponse::Failure::none) {
        error.message = "cannot reach the game backend: " + response.failureText;
        return error;
    }
    // Anything outside 200 to 299 is a failure, redirects included. The backend's own error object
    // is preferred; a 502 with an HTML page instead gives "http_status" and a message with the
    // call, the status and an excerpt.
    if (response.status < 200 || response.status >= 300) {
        if (auto backendError = backendErrorIn(response.body, response.status)) return backendError;
        error.code = "http_status";
        error.httpStatus = static_cast<int>(response.status);
        error.message = "the game backend answered " + call + " with HTTP status " +
                        std::to_string(response.status) + " and " + excerpt(response.body);
        return error;
    }
    // This overwrites the caller's value even when the body is unusable, so it may be read only
    // after nullopt is returned.
    parsed = json::parse(response.body, nullptr, false);
    if (!parsed.is_object()) {
        error.code = "bad_answer";
        error.httpStatus = static_cast<int>(response.status);
        error.message = "the game backend's answer to " + call +
                        " is not a JSON object: " + excerpt(response.body);
        return error;
    }
    return std::nullopt;
}

}  // namespace game::backendAnswers
