#pragma once
// CredentialStore: secrets kept in the desktop keyring through libsecret (the Secret Service
// on the session bus), by key, for this application. A secret never goes to a plain file, the
// preferences or the log; only the key is ever logged.
//
// Where no keyring can be reached (no session bus, no Secret Service, a locked collection),
// store() logs one warning that the secret cannot be remembered and returns false; read()
// finds nothing and remove() removes nothing. Nothing throws for an absent keyring.
// The calls block the main loop while the keyring answers; they are meant for rare moments
// (a sign-in), not for every frame.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
  public:
    // Secrets are filed under this application name (kept apart from other programs' items).
    explicit CredentialStore(std::string application = "prismfall");

    // Keeps `secret` under `key`, replacing an earlier one. True when the keyring holds it.
    // Throws std::invalid_argument for an empty key.
    bool store(std::string_view key, std::string_view secret);
    // The secret under `key`, or nothing when there is none or no keyring can be reached.
    std::optional<std::string> read(std::string_view key) const;
    // Deletes the secret under `key`; true when one was deleted.
    bool remove(std::string_view key);

    const std::string& application() const { return application_; }

  private:
    std::string application_;
};

}  // namespace engine
