#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class HttpTransport;

// Settings "facebook.graph_url", "facebook.app_id", "facebook.client_token".
struct FacebookSettings {
    std::string graphUrl = "https://graph.facebook.com/v19.0";
    std::string appId;
    // The app's client token (not its secret): what a device may show the identity service.
    std::string clientToken;
};

// What the player is asked to do on another device to confirm a login.
struct FacebookDevicePrompt {
    std::string userCode;
    std::string verificationUri;
};

// Facebook sign-in on the desktop through the identity service's device login: the game shows
// a code and a web address, the player confirms on a phone or browser, and the game receives
// the access token. Main thread only; answers arrive while the transport is pumped.
class FacebookLogin {
  public:
    FacebookLogin(HttpTransport& transport, FacebookSettings settings);
    ~FacebookLogin();
    FacebookLogin(const FacebookLogin&) = delete;
    FacebookLogin& operator=(const FacebookLogin&) = delete;

    // Checks the settings; without an app id and client token it stays uninitialised and
    // `lastError` says which setting is missing.
    void initialise();
    bool isInitialised() const;

    // Starts a device login asking for `readPermissions`. Does nothing while logged in or
    // while a login is under way.
    void logIn(const std::vector<std::string>& readPermissions);
    bool isLoggedIn() const;
    // The current access token; empty when not logged in.
    std::string accessToken() const;
    // Set while the identity service waits for the player to confirm.
    std::optional<FacebookDevicePrompt> prompt() const;
    // Why the last initialisation or login failed; empty when it did not.
    std::string lastError() const;
    // Ends the Facebook sign-in and abandons a login under way.
    void logOut();

    // Main loop, every frame: asks the identity service whether the player has confirmed,
    // no more often than it allows.
    void update();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace game
