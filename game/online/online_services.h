#pragma once

#include <string>

namespace engine {
class CredentialStore;
}

namespace game {

class GameBackend;
class FacebookLogin;

// The outside services the online records call: provided once by the program (the app or a
// test) before the main menu runs. A missing service makes its calls do nothing.
struct OnlineServices {
    GameBackend* backend = nullptr;
    FacebookLogin* facebook = nullptr;
    // The protected storage of the remembered password.
    engine::CredentialStore* credentials = nullptr;
    // The id the device signs in with.
    std::string deviceId;
    // The backend title identifier, a setting.
    std::string titleId = "prismfall";
};

OnlineServices& onlineServices();

}  // namespace game
