#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// A stored argon2id password hash: its work factors, salt and digest. Written and read as
// "$argon2id$v=19$m=KIB,t=PASSES,p=LANES$SALT$DIGEST" (base64 without padding), the form
// libsodium's crypto_pwhash_str writes, so hashes stored by either verify with the other.
struct PasswordHashString {
    std::uint32_t memory_kib = 0;
    std::uint32_t passes = 0;
    std::uint32_t lanes = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> digest;

    std::string text() const;
    // Throws std::invalid_argument naming what is malformed; the message never repeats the
    // stored text.
    static PasswordHashString parse(const std::string& stored);
};

}  // namespace server
