#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace server {

struct PasswordHashString;

// Work factors of argon2id. The defaults are the recommended minimum for argon2id (2 passes
// over 19 MiB, about 25 ms per hash on one core); each stored hash records its own factors, so
// changing them later keeps old passwords working.
struct PasswordCost {
    unsigned long long operations = 2;
    std::size_t memory_bytes = 19u << 20;
};

// Hashes and checks passwords with argon2id. Slow on purpose: call it from the worker pool,
// never from an I/O thread. Safe to call from many threads at once: each hash running borrows
// its memory from blocks the hasher keeps, so that no hash maps or unmaps memory (unmapping
// stops every thread of the process, and with a fresh mapping per hash many workers hashed
// little faster than two).
class PasswordHasher {
  public:
    explicit PasswordHasher(PasswordCost cost);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    std::string hash(const std::string& password) const;
    // Throws std::invalid_argument when the stored hash is not an argon2id hash this server
    // can check (a corrupt row, say).
    bool verify(const std::string& stored_hash, const std::string& password) const;
    // Spends the time of one verification without an account, so that an unknown email cannot
    // be told from a wrong password by the time the answer takes.
    void verify_against_nothing(const std::string& password) const;

  private:
    class MemoryBlocks;

    void compute(const std::string& password, PasswordHashString& form) const;

    PasswordCost cost_;
    std::unique_ptr<MemoryBlocks> blocks_;
    std::string decoy_hash_;
};

}  // namespace server
