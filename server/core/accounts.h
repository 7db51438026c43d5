#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "server/core/password_hasher.h"
#include "server/core/sessions.h"
#include "server/store/database.h"

namespace server {

struct SignInResult {
    std::string session_token;
    std::string player_id;
    bool newly_created = false;
};

struct AccountInfo {
    std::string player_id;
    std::optional<std::string> username;
    std::optional<std::string> display_name;
    std::optional<std::string> email;
};

// After `failures` wrong passwords in a row for one email from one client address, that
// address's sign-ins to that email are refused for `duration`. Emails without an account are
// counted alike, so the refusal tells nothing about which emails are registered.
struct LockoutRule {
    int failures = 5;
    std::chrono::seconds duration{60};
};

// Accounts and their logins (device id, email and password, Facebook user id). Every form is
// checked here; refusals are ServiceErrors. The password operations hash, so they block for
// the hashing time: run them off the I/O threads.
class Accounts {
  public:
    Accounts(Database& db, Sessions& sessions, const PasswordHasher& hasher, LockoutRule lockout);

    // Told once a sign-in's session is stored: the result, or what refused or undid it.
    using SignedIn = std::function<void(SignInResult result, std::exception_ptr failure)>;
    // Signs in with the device (creating its account on first use) and calls `done` once the
    // session is stored: on the store's writer thread when the store queues writes, so that the
    // caller need not wait, otherwise on this thread before returning. Throws, without calling
    // `done`, when the device id is malformed.
    void sign_in_with_device(const std::string& device_id, SignedIn done);
    SignInResult sign_in_with_email(const std::string& email, const std::string& password,
                                    const std::string& address);
    // For a Facebook user id the identity service has vouched for.
    SignInResult sign_in_with_facebook(const std::string& facebook_user_id);
    SignInResult register_account(const std::string& email, const std::string& password,
                                  const std::string& username);
    void add_email_login(const std::string& player_id, const std::string& email,
                         const std::string& password, const std::string& username);
    // Stores the name normalised (NFKC) and answers it.
    std::string set_display_name(const std::string& player_id, const std::string& requested);
    AccountInfo info(const std::string& player_id);
    // Forgets failures older than a day; answers how many records went.
    std::int64_t purge_sign_in_failures();

  private:
    // The statements of one kind of login, keyed by $1 (find) or $3 (open_session).
    struct Login {
        const char* find;
        const char* link;          // $1 the key, $2 the player
        const char* open_session;  // $1 the session's digest, $2 its expiry
    };
    SignInResult sign_in_with_link(const Login& login, const std::string& key);
    // Inside a write transaction: the login's player, created with the login when there is
    // none, and a new session for it.
    SignInResult find_or_create(Transaction& tx, const Login& login, const std::string& key);
    // Counts a wrong password for the email from the address, locking when there are enough.
    void record_failed_password(const std::string& email_key, const std::string& address);

    // An email login ready to store: the form checked, the password hashed.
    struct EmailLogin {
        std::string email_key;
        std::string username;
        std::string username_key;
        std::string password_hash;
    };
    EmailLogin checked_email_login(const std::string& email, const std::string& password,
                                   const std::string& username) const;
    // False when the account has an email login already.
    static bool store_email_login(Transaction& tx, const std::string& player_id,
                                  const EmailLogin& login);
    // Names the field whose value another account holds, after a unique-key refusal.
    [[noreturn]] void throw_taken(const EmailLogin& login);

    Database& db_;
    Sessions& sessions_;
    const PasswordHasher& hasher_;
    LockoutRule lockout_;
};

}  // namespace server
