/*
 * Checks a Facebook access token by asking the Graph API's debug_token endpoint and returns the
 * user id from its answer. user_for builds the request, runs it with libcurl on the calling thread
 * and then judges the JSON step by step. Failures fall into two groups that must stay apart: an
 * unusable answer becomes a 502, while a token the service does not confirm for this app becomes a
 * 401.
 */
#include "server/core/facebook_identity.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/core/service_error.h"

namespace server {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// Returning fewer bytes than were handed over makes libcurl stop the transfer with a write error,
// so a body above 1 MiB ends as a 502 in user_for.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    if (body->size() + size * count > (1u << 20)) return 0;  // nonsense from the service
    body->append(data, size * count);
    return size * count;
}

// Percent-encodes a query value, so that a '&' or '|' inside it stays part of that value. libcurl
// allocates the result, which must go back through curl_free.
std::string escaped(CURL* curl, const std::string& text) {
    char* escaped = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

ServiceError unavailable(const std::string& why) {
    return ServiceError(502, "identity_service_unavailable",
                        "The Facebook identity service could not check the token: " + why);
}

ServiceError invalid_token() {
    return ServiceError(401, "facebook_token_invalid",
                        "Facebook did not confirm this access token for this game",
                        {{"access_token", {"is not valid for this game"}}});
}

}  // namespace

// curl_global_init sets up state for the whole process, so it runs once however many instances are
// made. Trailing slashes are dropped because user_for appends "/debug_token" with its own.
FacebookIdentity::FacebookIdentity(FacebookSettings settings) : settings_(std::move(settings)) {
    static std::once_flag curl_ready;
    std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    while (!settings_.graph_url.empty() && settings_.graph_url.back() == '/') {
        settings_.graph_url.pop_back();
    }
}

std::string FacebookIdentity::user_for(const std::string& access_token) const {
    if (!configured()) {
        throw ServiceError(503, "facebook_not_configured",
                           "Facebook sign-in is not set up on this server");
    }
    // The smart pointer frees the handle on every throw below.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw unavailable("no HTTP client could be created");
    // The service wants a token from the caller too; "app id|app secret" is the form that stands
    // for the app itself.
    const std::string url =
        settings_.graph_url + "/debug_token?input_token=" + escaped(curl.get(), access_token) +
        "&access_token=" + escaped(curl.get(), settings_.app_id + "|" + settings_.app_secret);
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, append_body);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeout.count()));
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) throw unavailable(curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Tested before parsing, since a failing server may send an error page that is not JSON.
    if (status >= 500) throw unavailable("it answered HTTP " + std::to_string(status));

    // With exceptions turned off, a parse failure gives a discarded value, which the next line
    // tests.
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) throw unavailable("its answer is not JSON");
    // The service refuses a token it cannot read with a 4xx error object.
    if (status >= 400 || answer.contains("error")) throw invalid_token();
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object()) {
        throw unavailable("its answer has no \"data\" object");
    }
    const auto valid = data->find("is_valid");
    const auto app = data->find("app_id");
    const auto user = data->find("user_id");
    // A missing or non-boolean is_valid counts as a refusal, not as a broken answer.
    if (valid == data->end() || !valid->is_boolean() || !valid->get<bool>()) throw invalid_token();
    // A token can be valid and yet belong to another app, so the app id must match as well. It is
    // accepted as a string or a number, whose dump gives the digits to compare.
    const bool our_app =
        app != data->end() && ((app->is_string() && app->get<std::string>() == settings_.app_id) ||
                               (app->is_number() && app->dump() == settings_.app_id));
    if (!our_app) throw invalid_token();
    // By now the token is confirmed, so a missing user id is the service's failure and gives a
    // 502.
    if (user == data->end() || !(user->is_string() || user->is_number_integer())) {
        throw unavailable("its answer names no user_id");
    }
    std::string user_id = user->is_string() ? user->get<std::string>() : user->dump();
    if (user_id.empty()) throw unavailable("its answer names an empty user_id");
    return user_id;
}

}  // namespace server
