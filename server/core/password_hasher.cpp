#include "server/core/password_hasher.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace server {

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (cost.operations < crypto_pwhash_OPSLIMIT_MIN ||
        cost.operations > crypto_pwhash_OPSLIMIT_MAX) {
        throw std::invalid_argument("argon2id operations must lie in " +
                                    std::to_string(crypto_pwhash_OPSLIMIT_MIN) + ".." +
                                    std::to_string(crypto_pwhash_OPSLIMIT_MAX) + ", got " +
                                    std::to_string(cost.operations));
    }
    if (cost.memory_bytes < crypto_pwhash_MEMLIMIT_MIN) {
        throw std::invalid_argument("argon2id memory must be at least " +
                                    std::to_string(crypto_pwhash_MEMLIMIT_MIN) + " bytes, got " +
                                    std::to_string(cost.memory_bytes));
    }
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    decoy_hash_ = hash(std::string(reinterpret_cast<const char*>(random.data()), random.size()));
}

std::string PasswordHasher::hash(const std::string& password) const {
    std::array<char, crypto_pwhash_STRBYTES> stored{};
    if (crypto_pwhash_str_alg(stored.data(), password.data(), password.size(), cost_.operations,
                              cost_.memory_bytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("argon2id ran out of memory hashing a password");
    }
    return stored.data();
}

bool PasswordHasher::verify(const std::string& stored_hash, const std::string& password) const {
    return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verify_against_nothing(const std::string& password) const {
    verify(decoy_hash_, password);
}

}  // namespace server
