/*
 * Stores, looks up and clears secrets through libsecret's blocking calls. Every item is identified
 * by two attributes, the application name and the key, so the three operations must pass the same
 * pair under the same schema. Each of them rejects an empty key first, then turns a keyring error
 * into a log line and an empty or false result.
 */
#include "engine/platform/credential_store.h"

#include "engine/platform/log.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <fmt/core.h>

#include <stdexcept>

namespace engine {

namespace {

// The attribute names here must match those passed in the calls below. The schema is static, so
// the returned pointer stays valid for the whole run.
const SecretSchema* schema() {
    static const SecretSchema described = {"org.prismfall.Credential",
                                           SECRET_SCHEMA_NONE,
                                           {
                                               {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                               {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                               {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           },
                                           0,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr};
    return &described;
}

// Owns a GError and frees it.
struct ErrorSlot {
    // Must start as null, as GLib expects of an error location; it stays null when the call
    // succeeds.
    GError* error = nullptr;
    ~ErrorSlot() {
        if (error) g_error_free(error);
    }
    std::string message() const {
        return error && error->message ? error->message : "unknown error";
    }
};

void checkKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("a credential key must not be empty");
}

}  // namespace

CredentialStore::CredentialStore(std::string application) : application_(std::move(application)) {
    if (application_.empty())
        throw std::invalid_argument("a credential application name must not be empty");
}

bool CredentialStore::store(std::string_view key, std::string_view secret) {
    checkKey(key);
    // A string_view need not end in a terminator, so the key is copied before its c_str() goes to
    // C code.
    const std::string keyText(key);
    // The label is the title a keyring program shows; lookups go by the attributes, not by this
    // text.
    const std::string label = fmt::format("{} {}", application_, keyText);
    // libsecret wants a terminated string; the copy is wiped as soon as the call returns.
    std::string copy(secret);
    ErrorSlot failure;
    // The attributes are a variadic list of name and value pairs, and the last nullptr ends it.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), copy.c_str(), nullptr, &failure.error,
        "application", application_.c_str(), "key", keyText.c_str(), nullptr);
    // Wiped before the result is examined, so the copy is cleared on failure as well. The caller's
    // own secret is untouched.
    sodium_memzero(copy.data(), copy.size());
    if (!stored) {
        log::warning("cannot remember the secret \"{}\": the keyring cannot be reached ({})",
                     keyText, failure.message());
        return false;
    }
    return true;
}

std::optional<std::string> CredentialStore::read(std::string_view key) const {
    checkKey(key);
    const std::string keyText(key);
    ErrorSlot failure;
    gchar* found =
        secret_password_lookup_sync(schema(), nullptr, &failure.error, "application",
                                    application_.c_str(), "key", keyText.c_str(), nullptr);
    // A null result alone is ambiguous: with an error the lookup failed, without one there is no
    // such item.
    if (failure.error) {
        log::debug("the secret \"{}\" cannot be read: {}", keyText, failure.message());
        return std::nullopt;
    }
    if (!found) return std::nullopt;
    // The text is copied first because libsecret's buffer has to be released with its own
    // function.
    std::string secret(found);
    secret_password_free(found);
    return secret;
}

bool CredentialStore::remove(std::string_view key) {
    checkKey(key);
    const std::string keyText(key);
    ErrorSlot failure;
    const gboolean removed =
        secret_password_clear_sync(schema(), nullptr, &failure.error, "application",
                                   application_.c_str(), "key", keyText.c_str(), nullptr);
    if (failure.error) {
        log::debug("the secret \"{}\" cannot be removed: {}", keyText, failure.message());
        return false;
    }
    // Without an error, FALSE means that nothing matched the key.
    return removed != FALSE;
}

}  // namespace engine
