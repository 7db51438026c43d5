/*
 * Tests the credential store both with a working keyring and with none to be reached. The first
 * case stores, replaces and removes a secret, then searches the log and the data folder for traces
 * of it. The second runs in a child process, because it changes the environment, and reports back
 * through its exit code.
 */
#include "engine/platform/credential_store.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The tests run a real keyring only inside scripts/with-test-services (a private session bus
// with an unlocked keyring); elsewhere they would touch the user's own keyring.
bool inTestSession() {
    const char* flag = std::getenv("PRISMFALL_IN_TEST_SESSION");
    return flag && std::string(flag) == "1";
}

std::string uniqueKey(const char* what) {
    // The process id keeps test runs going on at the same time from overwriting each other's
    // entries.
    return std::string("PRISMFALL_TEST_") + what + "_" + std::to_string(::getpid());
}

bool anyFileContains(const fs::path& folder, const std::string& needle) {
    // Iterating over a missing folder would throw; with no folder there is nothing to find.
    if (!fs::exists(folder)) return false;
    for (const auto& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. Reading the
        // whole file at once means no match can be split between two blocks.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.find(needle) != std::string::npos) return true;
    }
    return false;
}

TEST(CredentialStoreKeyring, SecretsRoundTripThroughTheKeyringAndNowhereElse) {
    if (!inTestSession())
        GTEST_SKIP() << "needs scripts/with-test-services (a session bus with a keyring)";
    const std::string key = uniqueKey("PASSWORD");
    const std::string secret = "correct horse battery staple " + std::to_string(::getpid());
    CredentialStore store;
    CredentialStore other("another-program");
    // Set up before the first store call, so that the log search below covers all of them.
    engine::testing::LogCapture log;

    ASSERT_TRUE(store.store(key, secret));
    EXPECT_EQ(store.read(key), secret);
    EXPECT_EQ(other.read(key), std::nullopt);  // filed under our application only

    ASSERT_TRUE(store.store(key, "replaced"));
    EXPECT_EQ(store.read(key), "replaced");
    EXPECT_TRUE(store.remove(key));
    // The second removal finds nothing and says so, which also shows that replacing the value left
    // no second entry behind.
    EXPECT_FALSE(store.remove(key));
    EXPECT_EQ(store.read(key), std::nullopt);

    EXPECT_EQ(log.text().find("correct horse"), std::string::npos) << log.text();
    const char* data = std::getenv("XDG_DATA_HOME");
    // Must stop the test here, since a path cannot be built from a null pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(anyFileContains(data, "correct horse")) << "a secret reached a plain file";
    // An empty key is a caller's mistake and throws, unlike a missing keyring, which is reported
    // by returning false.
    EXPECT_THROW(store.store("", secret), std::invalid_argument);
}

// Runs in a child process (a fresh one, so no bus connection is cached) with the session bus
// pointing nowhere; the exit code tells which expectation failed.
int rememberWithoutAKeyring() {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/prismfall-no-bus", 1);
    engine::testing::LogCapture log;
    CredentialStore store;
    const std::string key = uniqueKey("NOBUS");
    if (store.store(key, "s3cret-without-bus")) return 1;
    if (store.read(key)) return 2;
    if (store.remove(key)) return 3;
    const std::string logged = log.text();
    std::size_t warnings = 0;
    // Steps one character past each match, so that every occurrence is counted.
    for (std::size_t at = logged.find("cannot remember"); at != std::string::npos;
         at = logged.find("cannot remember", at + 1))
        ++warnings;
    // Three calls have failed by now, but the log must hold exactly one warning: neither silence
    // nor a repeat for each call.
    if (warnings != 1) return 4;
    if (logged.find("s3cret") != std::string::npos) return 5;
    return 0;
}

TEST(CredentialStoreNoKeyring, StoringReportsItCannotRememberAndReadingFindsNothing) {
    // This style starts the test program anew for the child instead of only forking, so no state
    // of the parent carries over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(rememberWithoutAKeyring()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
