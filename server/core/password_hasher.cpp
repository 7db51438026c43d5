#include "server/core/password_hasher.h"

#include <argon2.h>
#include <sodium.h>

#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "server/core/password_hash_string.h"

namespace server {
namespace {

constexpr std::size_t salt_bytes = 16;
constexpr std::size_t digest_bytes = 32;
constexpr std::size_t block_alignment = 64;

// The block lent to the hash running on this thread; argon2's allocation callbacks carry no
// context, so they find it here.
thread_local std::uint8_t* lent_block = nullptr;
thread_local std::size_t lent_bytes = 0;

std::uint8_t* allocate_block(std::size_t bytes) {
    const std::size_t rounded = (bytes + block_alignment - 1) / block_alignment * block_alignment;
    return static_cast<std::uint8_t*>(std::aligned_alloc(block_alignment, rounded));
}

// argon2 asks for its memory here: the lent block when it is large enough, else (a stored hash
// of a higher cost than today's) memory for this one hash.
int take_memory(std::uint8_t** memory, std::size_t bytes) {
    *memory = lent_block != nullptr && bytes <= lent_bytes ? lent_block : allocate_block(bytes);
    return *memory != nullptr ? ARGON2_OK : ARGON2_MEMORY_ALLOCATION_ERROR;
}

// argon2 has wiped the memory by then.
void give_back_memory(std::uint8_t* memory, std::size_t) {
    if (memory != lent_block) std::free(memory);
}

}  // namespace

// Blocks of the configured cost's size, one for each hash that ran at the same time as others;
// kept until the hasher goes.
class PasswordHasher::MemoryBlocks {
  public:
    explicit MemoryBlocks(std::size_t bytes) : bytes_(bytes) {}
    ~MemoryBlocks() {
        for (std::uint8_t* block : idle_)
            std::free(block);
    }
    MemoryBlocks(const MemoryBlocks&) = delete;
    MemoryBlocks& operator=(const MemoryBlocks&) = delete;

    // Lends a block to the calling thread for as long as the loan lives.
    class Loan {
      public:
        explicit Loan(MemoryBlocks& blocks) : blocks_(blocks) {
            {
                std::lock_guard lock(blocks.mutex_);
                if (!blocks.idle_.empty()) {
                    block_ = blocks.idle_.back();
                    blocks.idle_.pop_back();
                }
            }
            if (block_ == nullptr) block_ = allocate_block(blocks.bytes_);
            if (block_ == nullptr) throw std::bad_alloc();
            lent_block = block_;
            lent_bytes = blocks.bytes_;
        }
        ~Loan() {
            lent_block = nullptr;
            lent_bytes = 0;
            std::lock_guard lock(blocks_.mutex_);
            blocks_.idle_.push_back(block_);
        }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

      private:
        MemoryBlocks& blocks_;
        std::uint8_t* block_ = nullptr;
    };

  private:
    std::size_t bytes_;
    std::mutex mutex_;
    std::vector<std::uint8_t*> idle_;
};

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (cost.operations < crypto_pwhash_OPSLIMIT_MIN ||
        cost.operations > crypto_pwhash_OPSLIMIT_MAX) {
        throw std::invalid_argument("argon2id operations must lie in " +
                                    std::to_string(crypto_pwhash_OPSLIMIT_MIN) + ".." +
                                    std::to_string(crypto_pwhash_OPSLIMIT_MAX) + ", got " +
                                    std::to_string(cost.operations));
    }
    if (cost.memory_bytes < crypto_pwhash_MEMLIMIT_MIN ||
        cost.memory_bytes / 1024 > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument(
            "argon2id memory must lie in " + std::to_string(crypto_pwhash_MEMLIMIT_MIN) + ".." +
            std::to_string(1024ull << 32) + " bytes, got " + std::to_string(cost.memory_bytes));
    }
    blocks_ = std::make_unique<MemoryBlocks>(cost.memory_bytes / 1024 * 1024);
    std::vector<std::uint8_t> random(salt_bytes);
    randombytes_buf(random.data(), random.size());
    decoy_hash_ = hash(std::string(random.begin(), random.end()));
}

PasswordHasher::~PasswordHasher() = default;

void PasswordHasher::compute(const std::string& password, PasswordHashString& form) const {
    const MemoryBlocks::Loan loan(*blocks_);
    argon2_context context{};
    context.out = form.digest.data();
    context.outlen = static_cast<std::uint32_t>(form.digest.size());
    // argon2 reads the password and salt but declares them writable.
    context.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = form.salt.data();
    context.saltlen = static_cast<std::uint32_t>(form.salt.size());
    context.t_cost = form.passes;
    context.m_cost = form.memory_kib;
    context.lanes = form.lanes;
    context.threads = 1;  // the worker's own thread; the pool spreads hashes over the cores
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = take_memory;
    context.free_cbk = give_back_memory;
    context.flags = ARGON2_DEFAULT_FLAGS;
    const int result = argon2_ctx(&context, Argon2_id);
    if (result == ARGON2_MEMORY_ALLOCATION_ERROR) {
        throw std::runtime_error("argon2id ran out of memory hashing a password");
    }
    if (result != ARGON2_OK) {
        throw std::invalid_argument(std::string("argon2id refused a password hash's factors: ") +
                                    argon2_error_message(result));
    }
}

std::string PasswordHasher::hash(const std::string& password) const {
    PasswordHashString form;
    form.memory_kib = static_cast<std::uint32_t>(cost_.memory_bytes / 1024);
    form.passes = static_cast<std::uint32_t>(cost_.operations);
    form.lanes = 1;
    form.salt.resize(salt_bytes);
    randombytes_buf(form.salt.data(), form.salt.size());
    form.digest.resize(digest_bytes);
    compute(password, form);
    return form.text();
}

bool PasswordHasher::verify(const std::string& stored_hash, const std::string& password) const {
    PasswordHashString form = PasswordHashString::parse(stored_hash);
    const std::vector<std::uint8_t> expected = form.digest;
    compute(password, form);
    return sodium_memcmp(form.digest.data(), expected.data(), expected.size()) == 0;
}

void PasswordHasher::verify_against_nothing(const std::string& password) const {
    verify(decoy_hash_, password);
}

}  // namespace server
