#pragma once

#include <cstddef>
#include <string>

namespace server {

// Work factors of argon2id. The defaults are libsodium's "interactive" limits (about 0.1 s and
// 64 MiB per hash); each stored hash records its own factors, so changing them later keeps old
// passwords working.
struct PasswordCost {
    unsigned long long operations = 2;
    std::size_t memory_bytes = 64u << 20;
};

// Hashes and checks passwords with argon2id. Slow on purpose: call it from the worker pool,
// never from an I/O thread.
class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordCost cost);

    std::string hash(const std::string& password) const;
    bool verify(const std::string& stored_hash, const std::string& password) const;
    // Spends the time of one verification without an account, so that an unknown email cannot
    // be told from a wrong password by the time the answer takes.
    void verify_against_nothing(const std::string& password) const;

  private:
    PasswordCost cost_;
    std::string decoy_hash_;
};

}  // namespace server
