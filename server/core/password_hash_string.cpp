/*
 * Turns an argon2id hash's factors, salt and digest into one line of text and back. parse moves a
 * view over the stored text from left to right: each take_number call cuts off what it read, so
 * the calls must keep the order m, t, p, and what remains is the salt and digest. Text that breaks
 * the form ends in an exception built by malformed.
 */
#include "server/core/password_hash_string.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace server {
namespace {

constexpr std::string_view prefix = "$argon2id$v=19$";
// Far above what the form ever needs (about 100 characters), so that a corrupt row is not
// decoded at any length.
constexpr std::size_t longest = 256;
// These limits count decoded bytes, not base64 characters, and both ends are allowed.
constexpr std::size_t shortest_salt = 8;
constexpr std::size_t shortest_digest = 16;
constexpr std::size_t longest_part = 64;
constexpr int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;

std::invalid_argument malformed(const std::string& what) {
    return std::invalid_argument("a stored password hash is malformed: " + what);
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    // The encoded length includes the terminating NUL that libsodium writes: 16 bytes take 22
    // characters, so 23 are reserved.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

// Reads `name=DIGITS` at the front of `rest`, then the separator that follows it.
std::uint32_t take_number(std::string_view& rest, std::string_view name, char separator) {
    // The size is tested before rest[name.size()] is read, so text that ends right after the name
    // is refused without reading past it.
    if (!rest.starts_with(name) || rest.size() <= name.size() || rest[name.size()] != '=') {
        throw malformed("expected " + std::string(name) + "=");
    }
    rest.remove_prefix(name.size() + 1);
    std::uint32_t value = 0;
    // Stops at the first non-digit: "19456,t=2" gives 19456 and length 5. A number of 2^32 or more
    // sets error.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    const std::size_t length = static_cast<std::size_t>(end - rest.data());
    if (error != std::errc() || length == 0 || length >= rest.size() || rest[length] != separator) {
        throw malformed(std::string(name) + " is not a number below 2^32 followed by '" +
                        separator + "'");
    }
    rest.remove_prefix(length + 1);
    return value;
}

std::vector<std::uint8_t> take_base64(std::string_view text, const char* what,
                                      std::size_t shortest) {
    // Room for the decoded bytes, rounded up: 22 characters get 17 bytes and fill 16.
    std::vector<std::uint8_t> bytes(text.size() * 3 / 4 + 1);
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium succeeds even when it stops early at a foreign character, so
    // end must also be the end of the text.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, variant) != 0 ||
        end != text.data() + text.size()) {
        throw malformed(std::string(what) + " is not base64 without padding");
    }
    if (length < shortest || length > longest_part) {
        throw malformed(std::string(what) + " has " + std::to_string(length) + " bytes, not " +
                        std::to_string(shortest) + ".." + std::to_string(longest_part));
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace

std::string PasswordHashString::text() const {
    return std::string(prefix) + "m=" + std::to_string(memory_kib) +
           ",t=" + std::to_string(passes) + ",p=" + std::to_string(lanes) + "$" + base64(salt) +
           "$" + base64(digest);
}

PasswordHashString PasswordHashString::parse(const std::string& stored) {
    if (stored.size() > longest) {
        throw malformed("longer than " + std::to_string(longest) + " characters");
    }
    std::string_view rest = stored;
    if (!rest.starts_with(prefix)) throw malformed("it does not start with " + std::string(prefix));
    rest.remove_prefix(prefix.size());
    PasswordHashString parsed;
    parsed.memory_kib = take_number(rest, "m", ',');
    parsed.passes = take_number(rest, "t", ',');
    parsed.lanes = take_number(rest, "p", '$');
    // Only the first '$' splits; a later one stays in the digest part and is refused there as not
    // base64.
    const auto dollar = rest.find('$');
    if (dollar == std::string_view::npos) throw malformed("no '$' between salt and digest");
    parsed.salt = take_base64(rest.substr(0, dollar), "the salt", shortest_salt);
    parsed.digest = take_base64(rest.substr(dollar + 1), "the digest", shortest_digest);
    return parsed;
}

}  // namespace server
