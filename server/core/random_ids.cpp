/*
 * Makes random identifiers and session tokens with libsodium, and the digests that stand for
 * tokens. Each public function first passes through ensure_sodium, then fills a fixed-size buffer
 * and turns it into text.
 */
#include "server/core/random_ids.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace server {
namespace {

void ensure_sodium() {
    // The static runs the initialisation once, even with several threads arriving together.
    // libsodium answers 1 when it was already initialised, so only a negative result is a failure.
    static const int ready = sodium_init();
    if (ready < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string upper_hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0x3C becomes "3C".
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

std::string new_random_id() {
    ensure_sodium();
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return upper_hex(bytes.data(), bytes.size());
}

std::string new_session_token() {
    ensure_sodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // The length macro counts the terminating zero: 32 bytes give 43 characters, so 44 in all. The
    // return below relies on that zero to end the string.
    std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)>
        text{};
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text.data();
}

std::string token_digest(const std::string& token) {
    ensure_sodium();
    std::array<unsigned char, 32> digest{};
    // No key is used, so the same text gives the same digest in any process and can be looked up
    // by it.
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    return upper_hex(digest.data(), digest.size());
}

}  // namespace server
