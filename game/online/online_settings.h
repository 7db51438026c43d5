#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/online/facebook_login.h"
#include "game/online/http_transport.h"

namespace game {

// How the game reaches its backend and the identity service.
struct OnlineSettings {
    // "backend.url" (or --backend URL). Empty: the game starts its own backend in this process,
    // on loopback, with its database in the data folder.
    std::string backendUrl;
    // "backend.title_id": the title the backend knows this game by.
    std::string titleId = "prismfall";
    // The user's data folder (the device id and the embedded backend's database live there);
    // empty means engine::dataFolder().
    std::filesystem::path dataFolder;
    // The embedded backend serves a bot that plays many times faster than real time: it keeps
    // no per-player request rate and no earning pace, both of which count wall-clock time.
    // Set by the program for the bot, never from a setting.
    bool embeddedForBot = false;
    // "facebook.graph_url", "facebook.app_id", "facebook.client_token".
    FacebookSettings facebook;
    // "backend.connect_timeout_ms", "backend.request_timeout_ms", "backend.ca_bundle".
    HttpTransportSettings http;

    // Gives a setting's text, or nothing when the setting is not set.
    using Lookup = std::function<std::optional<std::string>(std::string_view key)>;
    // The settings above from `lookup`, defaults for those not set. Throws
    // std::invalid_argument naming the setting and its value when a value is unusable.
    static OnlineSettings read(const Lookup& lookup);
};

}  // namespace game
