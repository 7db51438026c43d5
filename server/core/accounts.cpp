/*
 * Signs players in by device, Facebook or email, adds email logins and stores display names.
 * Device and Facebook sign-ins first try one statement that finds the player and stores a session,
 * and create the player only when it returns no row. Email sign-ins read the lockout and the
 * password hash, verify the password outside any transaction, then check the lockout again while
 * opening the session. Contested logins and names are settled by the database's unique keys: a
 * violation leads to a second attempt or to a 409 refusal.
 */
#include "server/core/accounts.h"

#include "server/core/clock.h"
#include "server/core/display_names.h"
#include "server/core/form_rules.h"
#include "server/core/random_ids.h"
#include "server/core/service_error.h"

namespace server {
namespace {

// Stores a bare player. The caller adds the login in the same transaction, so that a failure there
// takes the player away as well.
std::string create_player(Transaction& tx) {
    std::string player_id = new_random_id();
    tx.execute("INSERT INTO players (id, created_at) VALUES ($1, $2)", {player_id, unix_millis()});
    return player_id;
}

// An unknown email, an account without a password and a wrong password all get this one answer, so
// the reply does not tell them apart.
ServiceError invalid_credentials() {
    return ServiceError(401, "invalid_credentials", "Email or password is wrong");
}

ServiceError locked(std::int64_t locked_until, std::int64_t now) {
    // Rounds up to whole seconds: 1500 ms left gives 2499 / 1000 = 2. Rounding down would send the
    // client back while the lock still holds.
    const int seconds = static_cast<int>((locked_until - now + 999) / 1000);
    return ServiceError(403, "account_locked",
                        "Too many failed sign-ins: signing in with this email from here is "
                        "locked for " +
                            std::to_string(seconds) + " more seconds")
        .with_retry_after(seconds);
}

// A lock belongs to an email and address together, so failures from one address do not lock the
// email for another.
constexpr const char* find_lock =
    "SELECT locked_until FROM sign_in_failures WHERE email_key = $1 AND address = $2";
constexpr std::int64_t failures_kept_ms = 24 * 3600 * 1000;

constexpr const char* find_device = "SELECT player_id FROM device_logins WHERE device_id = $1";
constexpr const char* link_device =
    "INSERT INTO device_logins (device_id, player_id) VALUES ($1, $2)";
// A session (digest $1, expiry $2) for the player a login ($3) names, in one statement.
constexpr const char* open_device_session =
    "INSERT INTO sessions (token_hash, player_id, expires_at) SELECT $1, player_id, $2 FROM "
    "device_logins WHERE device_id = $3 RETURNING player_id";
constexpr const char* find_facebook =
    "SELECT player_id FROM facebook_logins WHERE facebook_user_id = $1";
constexpr const char* link_facebook =
    "INSERT INTO facebook_logins (facebook_user_id, player_id) VALUES ($1, $2)";
// For an unknown login the SELECT yields nothing, so no session is inserted and no row is
// returned; callers take the empty result to mean that the player must be created.
constexpr const char* open_facebook_session =
    "INSERT INTO sessions (token_hash, player_id, expires_at) SELECT $1, player_id, $2 FROM "
    "facebook_logins WHERE facebook_user_id = $3 RETURNING player_id";

}  // namespace

Accounts::Accounts(Database& db, Sessions& sessions, const PasswordHasher& hasher,
                   LockoutRule lockout)
    : db_(db), sessions_(sessions), hasher_(hasher), lockout_(lockout) {
    // The count is already 1 when it is first compared, so a limit of 0 could not mean anything
    // other than 1. Such a setting is refused at construction.
    if (lockout.failures < 1) {
        throw std::invalid_argument("sign-in failures before a lockout must be at least 1, got " +
                                    std::to_string(lockout.failures));
    }
}

// The digest goes to the database and the token to the client. If the login turns out to be
// unknown, the session issued here is dropped and find_or_create opens its own.
SignInResult Accounts::sign_in_with_link(const Login& login, const std::string& key) {
    // Most sign-ins are of players that exist: one statement finds the player and opens the
    // session.
    Sessions::Issued session = sessions_.issue();
    auto known = db_.write_statement(login.open_session, {session.digest, session.expires_at, key});
    if (!known.empty()) return SignInResult{std::move(session.token), known[0].text(0), false};
    // Runs at most twice: a unique violation on attempt 0 goes round again, and on attempt 1 it is
    // rethrown, as is any other error at once.
    for (int attempt = 0;; ++attempt) {
        try {
            return with_write(db_, [&](Transaction& tx) { return find_or_create(tx, login, key); });
        } catch (const DatabaseError& error) {
            // Another process created the same login between our look-up and insert: the second
            // attempt finds it.
            if (error.kind() != DatabaseError::Kind::unique_violation || attempt > 0) throw;
        }
    }
}

SignInResult Accounts::find_or_create(Transaction& tx, const Login& login, const std::string& key) {
    SignInResult result;
    // Looks again inside the transaction, since the login may have been created after the caller's
    // first look-up.
    auto rows = tx.query(login.find, {key});
    if (rows.empty()) {
        // Player, login and session are written in one transaction, so a login that loses the race
        // to another process leaves no stray player behind.
        result.player_id = create_player(tx);
        tx.execute(login.link, {key, result.player_id});
        result.newly_created = true;
    } else {
        result.player_id = rows[0].text(0);
    }
    result.session_token = sessions_.open(tx, result.player_id);
    return result;
}

void Accounts::sign_in_with_device(const std::string& device_id, SignedIn done) {
    FormProblems problems;
    problems.check("device_id", device_id_problem(device_id));
    problems.throw_if_any();
    const Login login{find_device, link_device, open_device_session};
    // Without a write queue the work is done on this thread, and `done` runs before the function
    // returns.
    if (!db_.queues_writes()) {
        SignInResult result;
        // Only the sign-in is inside the try. Were `done` called there too, an exception from it
        // would lead to a second call of `done`.
        try {
            result = sign_in_with_link(login, device_id);
        } catch (...) {
            return done({}, std::current_exception());
        }
        return done(std::move(result), nullptr);
    }
    // The writer holds the database from the look-up to the commit, so one job finds (or
    // creates) the player and stores the session, and no other process links the device
    // in between.
    auto result = std::make_shared<SignInResult>();
    // The session is issued before the job is queued, so for a known device the job has only one
    // statement to run. The result is shared because the job fills it and the completion callback
    // reads it, possibly after this function has returned.
    Sessions::Issued session = sessions_.issue();
    result->session_token = std::move(session.token);
    db_.queue_write(
        [this, login, key = device_id, digest = std::move(session.digest),
         expires_at = session.expires_at, result](Transaction& tx) {
            auto known = tx.query(login.open_session, {digest, expires_at, key});
            // A known login keeps the token issued above. For a new one find_or_create replaces
            // the whole result, token included, and the digest issued above is never stored.
            if (known.empty()) {
                *result = find_or_create(tx, login, key);
            } else {
                result->player_id = known[0].text(0);
            }
        },
        [result, done = std::move(done)](std::exception_ptr failure) {
            // On failure an empty result is passed on, so the token of a session that was not
            // stored does not get out.
            done(failure ? SignInResult{} : std::move(*result), failure);
        });
}

SignInResult Accounts::sign_in_with_facebook(const std::string& facebook_user_id) {
    return sign_in_with_link({find_facebook, link_facebook, open_facebook_session},
                             facebook_user_id);
}

// Goes from form check to lockout, password and session, in that order. A wrong password is
// recorded in a transaction of its own before the refusal is thrown, so the refusal does not undo
// the count.
SignInResult Accounts::sign_in_with_email(const std::string& email, const std::string& password,
                                          const std::string& address) {
    FormProblems problems;
    problems.check("email", email_problem(email));
    problems.check("password", password_problem(password));
    problems.throw_if_any();

    // Accounts are stored under this same key, so the email has to be converted before it is
    // looked up or counted.
    const std::string key = comparison_key(email);
    auto [lock, rows] = with_read(db_, [&](Transaction& tx) {
        return std::pair{tx.query(find_lock, {key, address}),
                         tx.query("SELECT id, password_hash FROM players WHERE email = $1", {key})};
    });
    const std::int64_t now = unix_millis();
    // Tested before any hashing: while the lock holds even the right password is refused, and the
    // attempt costs no hashing time.
    if (!lock.empty() && lock[0].integer(0) > now) throw locked(lock[0].integer(0), now);
    // With no account or no stored hash, the hasher is still called and the failure still counted,
    // so this path does not answer early and an unknown email gets locked like a known one.
    if (rows.empty() || rows[0].is_null(1)) {
        hasher_.verify_against_nothing(password);
        record_failed_password(key, address);
        throw invalid_credentials();
    }
    const std::string player_id = rows[0].text(0);
    if (!hasher_.verify(rows[0].text(1), password)) {
        record_failed_password(key, address);
        throw invalid_credentials();
    }
    return with_write(db_, [&](Transaction& tx) {
        // A lockout written by another request while we were hashing still holds.
        auto state = tx.query(find_lock, {key, address});
        if (!state.empty() && state[0].integer(0) > unix_millis()) {
            throw locked(state[0].integer(0), unix_millis());
        }
        // Success removes the whole record, which is why only failures in a row add up to a
        // lockout.
        tx.execute("DELETE FROM sign_in_failures WHERE email_key = $1 AND address = $2",
                   {key, address});
        return SignInResult{sessions_.open(tx, player_id), player_id, false};
    });
}

void Accounts::record_failed_password(const std::string& email_key, const std::string& address) {
    with_write(db_, [&](Transaction& tx) {
        const std::int64_t now = unix_millis();
        // The first failure inserts a count of 1 and later ones add 1 in the same statement, so
        // parallel failures are not lost between a read and a write. RETURNING gives the new
        // count. The conflict branch leaves locked_until as it was.
        auto rows = tx.query(
            "INSERT INTO sign_in_failures (email_key, address, failures, locked_until, "
            "last_failed_at) VALUES ($1, $2, 1, 0, $3) ON CONFLICT (email_key, address) DO "
            "UPDATE SET failures = sign_in_failures.failures + 1, last_failed_at = $3 "
            "RETURNING failures",
            {email_key, address, now});
        // With a limit of 5 and a duration of 60 seconds, the fifth failure returns 5 and sets
        // locked_until to now + 60000. The count goes back to 0, so once the lock ends five more
        // failures are needed for the next one.
        if (rows.at(0).integer(0) >= lockout_.failures) {
            const std::int64_t until =
                now +
                std::chrono::duration_cast<std::chrono::milliseconds>(lockout_.duration).count();
            tx.execute(
                "UPDATE sign_in_failures SET failures = 0, locked_until = $3 "
                "WHERE email_key = $1 AND address = $2",
                {email_key, address, until});
        }
    });
}

// Both conditions must hold: a lockout configured to last longer than a day keeps its record until
// the lock has run out, however old the last failure is.
std::int64_t Accounts::purge_sign_in_failures() {
    const std::int64_t now = unix_millis();
    return with_write(db_, [&](Transaction& tx) {
        return tx.execute(
            "DELETE FROM sign_in_failures WHERE last_failed_at <= $1 AND locked_until <= $2",
            {now - failures_kept_ms, now});
    });
}

Accounts::EmailLogin Accounts::checked_email_login(const std::string& email,
                                                   const std::string& password,
                                                   const std::string& username) const {
    // The three fields are checked before anything is thrown, and hashing comes last, so a
    // malformed form costs no hashing. The user name is kept as typed beside the key used to
    // compare it.
    FormProblems problems;
    problems.check("email", email_problem(email));
    problems.check("password", password_problem(password));
    problems.check("username", username_problem(username));
    problems.throw_if_any();
    return {comparison_key(email), username, comparison_key(username), hasher_.hash(password)};
}

SignInResult Accounts::register_account(const std::string& email, const std::string& password,
                                        const std::string& username) {
    // Hashes before the transaction starts, so that the slow part does not hold up other writers.
    const EmailLogin login = checked_email_login(email, password, username);
    try {
        return with_write(db_, [&](Transaction& tx) {
            std::string player_id = create_player(tx);
            // The answer can be ignored: create_player has just made this row without an email, so
            // the update finds it free.
            store_email_login(tx, player_id, login);
            return SignInResult{sessions_.open(tx, player_id), player_id, true};
        });
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::unique_violation) throw;
        // The failed transaction is over by now, so throw_taken can start a new read to find out
        // which value was taken.
        throw_taken(login);
    }
}

void Accounts::add_email_login(const std::string& player_id, const std::string& email,
                               const std::string& password, const std::string& username) {
    const EmailLogin login = checked_email_login(email, password, username);
    try {
        with_write(db_, [&](Transaction& tx) {
            // No changed row means that an email is already set. This differs from a unique
            // violation, where another account holds the email or the user name.
            if (!store_email_login(tx, player_id, login)) {
                throw ServiceError(409, "email_already_added",
                                   "This account already has an email login");
            }
        });
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::unique_violation) throw;
        throw_taken(login);
    }
}

// The test for a free email and the write are one statement. If two requests add a login to the
// same player, the first changes 1 row and the second 0, so the first login is not overwritten.
bool Accounts::store_email_login(Transaction& tx, const std::string& player_id,
                                 const EmailLogin& login) {
    return tx.execute(
               "UPDATE players SET email = $2, username = $3, username_key = $4, "
               "password_hash = $5 WHERE id = $1 AND email IS NULL",
               {player_id, login.email_key, login.username, login.username_key,
                login.password_hash}) == 1;
}

void Accounts::throw_taken(const EmailLogin& login) {
    auto holders = with_read(db_, [&](Transaction& tx) {
        return tx.query(
            "SELECT email = $1, username_key = $2 FROM players WHERE email = $1 OR "
            "username_key = $2",
            {login.email_key, login.username_key});
    });
    // The email and the user name may be held by two different accounts, so all rows are searched
    // for the email before the user name is blamed. When both are taken, the email is reported.
    for (const auto& row : holders) {
        // In SQL, comparing a null email gives null rather than false, so null is ruled out before
        // the number is read.
        if (!row.is_null(0) && row.integer(0) != 0) {
            throw ServiceError(409, "email_taken", "This email already has an account",
                               {{"email", {"is already in use"}}});
        }
    }
    throw ServiceError(409, "username_taken", "This user name is already taken",
                       {{"username", {"is already in use"}}});
}

std::string Accounts::set_display_name(const std::string& player_id, const std::string& requested) {
    // The check and the key both use the normalised name, so what is judged is exactly what is
    // stored.
    const std::string display_name = normalized_display_name(requested);
    FormProblems problems;
    problems.check("display_name", display_name_problem(display_name));
    problems.throw_if_any();
    try {
        with_write(db_, [&](Transaction& tx) {
            // The name is shown and the key is compared. A name that differs from another player's
            // only in case or in look-alike letters has the same key, and the violation it causes
            // is answered as taken.
            tx.execute("UPDATE players SET display_name = $2, display_name_key = $3 WHERE id = $1",
                       {player_id, display_name, display_name_key(display_name)});
        });
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::unique_violation) throw;
        throw ServiceError(409, "display_name_taken", "This display name is already taken",
                           {{"display_name", {"is already in use"}}});
    }
    return display_name;
}

// User name, display name and email may each be unset, as for a player who has only signed in by
// device.
AccountInfo Accounts::info(const std::string& player_id) {
    auto rows = with_read(db_, [&](Transaction& tx) {
        return tx.query("SELECT username, display_name, email FROM players WHERE id = $1",
                        {player_id});
    });
    if (rows.empty()) throw ServiceError(404, "player_not_found", "This account no longer exists");
    return {player_id, rows[0].optional_text(0), rows[0].optional_text(1),
            rows[0].optional_text(2)};
}

}  // namespace server
