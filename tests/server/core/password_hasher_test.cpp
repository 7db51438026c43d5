/*
 * Checks PasswordHasher against libsodium in both directions: libsodium must verify the hashes it
 * makes, and it must verify strings libsodium made at other costs. Further tests hash on several
 * threads through one shared hasher, and pass damaged strings to verify, which must throw with a
 * message naming the fault. Most tests use a very small cost to stay quick, so the stored strings
 * often ask for more memory than the hasher's own setting.
 */
#include "server/core/password_hasher.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/core/password_hash_string.h"

namespace server {
namespace {

// The cost the tests' hasher runs at: lower than any cost below, so every stored hash of a
// higher cost takes the path for hashes stored before the cost was lowered.
constexpr PasswordCost test_cost{1, 8 * 1024};

// What the earlier server stored: libsodium's own strings.
std::string sodium_hash(const std::string& password, unsigned long long passes,
                        std::size_t memory_bytes) {
    // The buffer has room for libsodium's terminating NUL, and the string returned from data()
    // ends at that NUL.
    std::array<char, crypto_pwhash_STRBYTES> stored{};
    EXPECT_EQ(crypto_pwhash_str_alg(stored.data(), password.data(), password.size(), passes,
                                    memory_bytes, crypto_pwhash_ALG_ARGON2ID13),
              0);
    return stored.data();
}

bool sodium_verifies(const std::string& stored, const std::string& password) {
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

TEST(PasswordHasherTest, HashesVerifyHereAndWithLibsodiumAtEveryCost) {
    // sodium_init returns 1 when the library is already set up, so only a negative value is a
    // failure.
    ASSERT_GE(sodium_init(), 0);
    struct Case {
        const char* name;
        PasswordCost cost;
        const char* form;
    };
    // Costs are given in bytes but m is written in KiB: 64 * 1024 bytes become m=64, and the
    // default's m=19456 is 19 MiB.
    const Case cases[] = {
        {"the tests' cost", test_cost, "$argon2id$v=19$m=8,t=1,p=1$"},
        {"the default, the recommended minimum", PasswordCost{}, "$argon2id$v=19$m=19456,t=2,p=1$"},
        {"more passes over less memory", {3, 64 * 1024}, "$argon2id$v=19$m=64,t=3,p=1$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PasswordHasher hasher(c.cost);
        const std::string stored = hasher.hash("correct horse");
        // Searching from position 0 backwards can match only at the start, so this tests the
        // prefix and leaves out the random salt.
        EXPECT_EQ(stored.rfind(c.form, 0), 0u) << stored;
        EXPECT_TRUE(hasher.verify(stored, "correct horse"));
        EXPECT_FALSE(hasher.verify(stored, "correct horsf"));
        EXPECT_TRUE(sodium_verifies(stored, "correct horse"));
        EXPECT_FALSE(sodium_verifies(stored, "correct horsf"));
        EXPECT_NE(hasher.hash("correct horse"), stored) << "each hash has its own salt";
    }
}

TEST(PasswordHasherTest, HashesStoredByLibsodiumAtHigherCostsStillVerify) {
    ASSERT_GE(sodium_init(), 0);
    struct Case {
        const char* name;
        unsigned long long passes;
        std::size_t memory_bytes;
    };
    const Case cases[] = {
        {"the former default, 2 passes over 64 MiB", 2, 64u << 20},
        {"the recommended minimum", 2, 19u << 20},
        {"many passes over little memory", 4, 256u << 10},
    };
    // The hasher's own cost is one pass over 8 KiB, so these hashes verify only if passes and
    // memory come from the stored string.
    const PasswordHasher hasher(test_cost);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = sodium_hash("hunter22", c.passes, c.memory_bytes);
        EXPECT_TRUE(hasher.verify(stored, "hunter22"));
        EXPECT_FALSE(hasher.verify(stored, "hunter23"));
        EXPECT_FALSE(hasher.verify(stored, ""));
    }
}

TEST(PasswordHasherTest, HashesAtOnceOnManyThreadsEachKeepTheirOwnMemory) {
    const PasswordHasher hasher({1, 1024 * 1024});
    constexpr int threads = 8;
    // Sized before the threads start, so each thread assigns to its own element without a lock and
    // the vector never reallocates.
    std::vector<std::string> stored(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&, i] {
            for (int round = 0; round < 4; ++round)
                stored[i] = hasher.hash("password-" + std::to_string(i));
        });
    }
    for (auto& thread : running)
        thread.join();
    for (int i = 0; i < threads; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sodium_verifies(stored[i], "password-" + std::to_string(i)));
        // The neighbour's password must fail, with thread 7 checked against password 0.
        EXPECT_FALSE(hasher.verify(stored[i], "password-" + std::to_string((i + 1) % threads)));
    }
}

TEST(PasswordHasherTest, MalformedStoredHashesAreRefusedWithWhatIsWrong) {
    const PasswordHasher hasher(test_cost);
    const std::string good = hasher.hash("hunter22");
    // The search starts just past the p of "p=", so the first '$' found is the one before the
    // salt. With this valid tail, a case fails for the part it changes.
    const std::string tail = good.substr(good.find("$", 1 + good.find("p=")));  // $salt$digest
    struct Case {
        std::string stored;
        const char* says;
    };
    // The salt c2FsdA has 6 characters of 6 bits, 36 bits in all, hence 4 whole bytes. 4294967296
    // is 2^32, the first value too large for m. The last three rows have the right form and are
    // refused for their factors alone.
    const Case cases[] = {
        {"", "does not start with"},
        {"plain text password", "does not start with"},
        {"$argon2i$v=19$m=8,t=1,p=1" + tail, "does not start with"},
        {"$argon2id$v=16$m=8,t=1,p=1" + tail, "does not start with"},
        {"$argon2id$v=19$t=1,p=1" + tail, "expected m="},
        {"$argon2id$v=19$m=eight,t=1,p=1" + tail, "m is not a number"},
        {"$argon2id$v=19$m=4294967296,t=1,p=1" + tail, "m is not a number below 2^32"},
        {"$argon2id$v=19$m=-8,t=1,p=1" + tail, "m is not a number"},
        {"$argon2id$v=19$m=8;t=1,p=1" + tail, "m is not a number below 2^32 followed by ','"},
        {"$argon2id$v=19$m=8,t=1,p=1", "p is not a number"},
        {"$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ", "no '$' between salt and digest"},
        {"$argon2id$v=19$m=8,t=1,p=1$c2FsdA$" + good.substr(good.rfind('$') + 1),
         "the salt has 4 bytes"},
        {"$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ=$" + good.substr(good.rfind('$') + 1),
         "the salt is not base64"},
        {"$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$ZGlnZXN0", "the digest has 6 bytes"},
        {"$argon2id$v=19$m=8,t=1,p=1" + tail + std::string(200, 'A'), "longer than 256"},
        {"$argon2id$v=19$m=8,t=0,p=1" + tail, "argon2id refused a password hash's factors"},
        {"$argon2id$v=19$m=8,t=1,p=0" + tail, "argon2id refused a password hash's factors"},
        {"$argon2id$v=19$m=2,t=1,p=1" + tail, "argon2id refused a password hash's factors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        try {
            // A malformed hash must throw, whereas a wrong password yields false; returning either
            // value leads to the failure below.
            hasher.verify(c.stored, "hunter22");
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // A valid string must come through parsing and writing back unchanged.
    EXPECT_EQ(PasswordHashString::parse(good).text(), good);
}

}  // namespace
}  // namespace server
