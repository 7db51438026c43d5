/*
 * Reads settings through a lookup over a map, so each test decides exactly which keys exist. It
 * covers the defaults, the conversion of every key used here, and the refusal of unusable values.
 */
#include "game/online/online_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace game {
namespace {

// The returned lookup owns the map, so it may outlive the call. An absent key gives nullopt, which
// is distinct from a key set to an empty string; std::less<> lets find take the string_view
// directly.
OnlineSettings::Lookup from(std::map<std::string, std::string, std::less<>> values) {
    return [values = std::move(values)](std::string_view key) -> std::optional<std::string> {
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(OnlineSettings, NothingSetMeansTheEmbeddedBackendAndDefaults) {
    const OnlineSettings settings = OnlineSettings::read(from({}));
    EXPECT_EQ(settings.backendUrl, "");
    EXPECT_EQ(settings.titleId, "prismfall");
    EXPECT_EQ(settings.facebook.appId, "");
    // Compared with a default-constructed struct, so changing the default timeout does not break
    // this test.
    EXPECT_EQ(settings.http.requestTimeout, HttpTransportSettings{}.requestTimeout);
}

TEST(OnlineSettings, ReadsEverySetting) {
    const OnlineSettings settings =
        OnlineSettings::read(from({{"backend.url", "https://backend.example:8443/"},
                                   {"backend.title_id", "prismfall-staging"},
                                   {"backend.connect_timeout_ms", "750"},
                                   {"backend.request_timeout_ms", "9000"},
                                   {"backend.ca_bundle", "/etc/prismfall/ca.pem"},
                                   {"facebook.graph_url", "http://127.0.0.1:9/v19.0"},
                                   {"facebook.app_id", "1234"},
                                   {"facebook.client_token", "abcd"}}));
    EXPECT_EQ(settings.backendUrl, "https://backend.example:8443/");
    EXPECT_EQ(settings.titleId, "prismfall-staging");
    EXPECT_EQ(settings.http.connectTimeout, std::chrono::milliseconds(750));
    EXPECT_EQ(settings.http.requestTimeout, std::chrono::milliseconds(9000));
    EXPECT_EQ(settings.http.caBundle, "/etc/prismfall/ca.pem");
    EXPECT_EQ(settings.facebook.graphUrl, "http://127.0.0.1:9/v19.0");
    EXPECT_EQ(settings.facebook.appId, "1234");
    EXPECT_EQ(settings.facebook.clientToken, "abcd");
}

// The cases cover a scheme other than http or https, a missing scheme, a missing host, an empty
// title id (though an absent one gets the default), zero, a negative number, trailing text as in
// "5s", and a number too large for 64 bits.
TEST(OnlineSettings, UnusableValuesNameTheSettingAndValue) {
    const std::pair<const char*, const char*> bad[] = {
        {"backend.url", "ftp://backend.example"},
        {"backend.url", "backend.example:8080"},
        {"backend.url", "http:///path"},
        {"facebook.graph_url", "graph.facebook.com"},
        {"backend.title_id", ""},
        {"backend.request_timeout_ms", "0"},
        {"backend.request_timeout_ms", "-5"},
        {"backend.connect_timeout_ms", "5s"},
        {"backend.connect_timeout_ms", "99999999999999999999"},
    };
    for (const auto& [key, value] : bad) {
        try {
            // Only one key is set, so the exception can come from nothing else.
            OnlineSettings::read(from({{key, value}}));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << key << " = \"" << value << "\" was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(value), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
