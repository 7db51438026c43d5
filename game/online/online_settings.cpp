/*
 * Turns textual settings, fetched key by key through a lookup, into one OnlineSettings with
 * checked addresses and timeouts. OnlineSettings::read starts from the struct's defaults and
 * overwrites them in turn. The helpers tell an unset setting, which gives the fallback, from an
 * unusable value, which throws and ends the read before the caller gets any settings.
 */
#include "game/online/online_settings.h"

#include <charconv>
#include <stdexcept>

namespace game {

namespace {

bool isWebAddress(const std::string& url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size() && url[scheme.size()] != '/')
            return true;
    }
    return false;
}

std::string webAddress(const OnlineSettings::Lookup& lookup, std::string_view key,
                       std::string fallback) {
    const std::optional<std::string> value = lookup(key);
    if (!value) return fallback;
    // A value that is set but empty passes the check and is returned as empty, not as the
    // fallback.
    if (!value->empty() && !isWebAddress(*value))
        throw std::invalid_argument("setting " + std::string(key) + ": \"" + *value +
                                    "\" is not an http:// or https:// address");
    return *value;
}

std::chrono::milliseconds milliseconds(const OnlineSettings::Lookup& lookup, std::string_view key,
                                       std::chrono::milliseconds fallback) {
    const std::optional<std::string> value = lookup(key);
    if (!value) return fallback;
    long long number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    // from_chars stops at the first non-digit, so "500ms" parses as 500 and is rejected by the end
    // check; empty text fails with an error.
    if (error != std::errc() || end != value->data() + value->size() || number <= 0 ||
        number > 3'600'000)
        throw std::invalid_argument("setting " + std::string(key) + ": \"" + *value +
                                    "\" is not a number of milliseconds from 1 to 3600000");
    return std::chrono::milliseconds(number);
}

}  // namespace

OnlineSettings OnlineSettings::read(const Lookup& lookup) {
    OnlineSettings settings;
    settings.backendUrl = webAddress(lookup, "backend.url", "");
    settings.titleId = lookup("backend.title_id").value_or(settings.titleId);
    if (settings.titleId.empty())
        throw std::invalid_argument("setting backend.title_id: the title id must not be empty");
    settings.facebook.graphUrl =
        webAddress(lookup, "facebook.graph_url", settings.facebook.graphUrl);
    settings.facebook.appId = lookup("facebook.app_id").value_or("");
    settings.facebook.clientToken = lookup("facebook.client_token").value_or("");
    settings.http.connectTimeout =
        milliseconds(lookup, "backend.connect_timeout_ms", settings.http.connectTimeout);
    settings.http.requestTimeout =
        milliseconds(lookup, "backend.request_timeout_ms", settings.http.requestTimeout);
    settings.http.caBundle = lookup("backend.ca_bundle").value_or("");
    return settings;
}

}  // namespace game
