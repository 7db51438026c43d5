#pragma once

#include <cstddef>
#include <string>

namespace server {

// Work factors of argon2id. The defaults are the recommended minimum for argon2id (2 passes
// over 19 MiB, about 30 ms per hash on one core); each stored hash records its own factors, so
// changing them later keeps old passwords working.
struct PasswordCost {
    unsigned long long operations = 2;
    std::size_t memory_bytes = 19u << 20;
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
