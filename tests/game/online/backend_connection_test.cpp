// The game with no backend configured: it starts the embedded backend, signs in by device id,
// reads its profile, and stops the backend when it quits; the account outlives a restart.

#include "game/online/backend_connection.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

#include "engine/scene/runtime.h"
#include "game/online/embedded_server.h"
#include "game/online/game_backend.h"
#include "game/online/online_services.h"
#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

// Gives each test a new, empty folder, so that accounts and device ids cannot leak from one test
// into another.
std::filesystem::path temporaryFolder() {
    // The array must be writable because mkdtemp replaces the X characters in place. It returns a
    // pointer into this same array, which the path copies before the array goes out of scope.
    char pattern[] = "/tmp/prismfall-online-XXXXXX";
    return ::mkdtemp(pattern);
}

class BackendConnectionTest : public ::testing::Test {
  protected:
    // Connections are locals of the test bodies, so they are already destroyed when the folder
    // with their database is deleted.
    ~BackendConnectionTest() override { std::filesystem::remove_all(folder); }

    OnlineSettings embeddedSettings() const {
        OnlineSettings settings;
        // The subfolder is not created here; starting the backend has to make it.
        settings.dataFolder = folder / "prismfall";
        return settings;
    }

    // Steps the runtime until `done`; every handler must run inside a frame.
    void stepUntil(const std::function<bool()>& done) {
        // ASSERT macros return from the enclosing function, which must therefore return void. A
        // failed wait leaves only this helper, and the test body carries on with the failure
        // recorded.
        ASSERT_TRUE(testing::pumpUntil([&] { runtime.step(1.0 / 60.0); }, done));
    }

    // Must stay above the runtime: members are initialised in declaration order, and the runtime's
    // preferences path is built from this folder.
    std::filesystem::path folder = temporaryFolder();
    engine::Runtime runtime{engine::RuntimeSettings{folder / "prefs.json"}};
};

// What one sign-in and the two reads after it delivered, copied out of the handlers for the
// checks.
struct Profile {
    SignInResult signIn;
    std::map<std::string, std::int32_t> currencies;
    std::vector<Statistic> statistics;
};

// Signs in by device id and reads the profile the way the game's refresh does.
Profile signInAndReadProfile(BackendConnection& connection, engine::Runtime& runtime,
                             const std::function<void(const std::function<bool()>&)>& stepUntil) {
    // The handlers below write to these locals by reference, so the function must not return
    // before they have run; the wait at its end sees to that.
    Profile profile;
    bool signedIn = false;
    bool inventoryRead = false;
    bool statisticsRead = false;
    // An error marks the test as failed but sets no flag, so the wait then ends by giving up
    // rather than by success.
    auto fail = [](const BackendError& e) { ADD_FAILURE() << e.report(); };
    // The two reads are sent from inside the sign-in handler, so they start only once the sign-in
    // has succeeded. They do not wait for each other, and each has its own flag because either may
    // be answered first.
    connection.backend().loginWithDeviceId(
        connection.deviceId(),
        [&](const SignInResult& result) {
            EXPECT_TRUE(runtime.inFrame()) << "an answer arrived outside the main loop's frame";
            profile.signIn = result;
            signedIn = true;
            connection.backend().getInventory(
                [&](const Inventory& inventory) {
                    profile.currencies = inventory.virtualCurrency;
                    inventoryRead = true;
                },
                fail);
            connection.backend().getPlayerStatistics(
                [&](const std::vector<Statistic>& statistics) {
                    profile.statistics = statistics;
                    statisticsRead = true;
                },
                fail);
        },
        fail);
    stepUntil([&] { return signedIn && inventoryRead && statisticsRead; });
    return profile;
}

TEST_F(BackendConnectionTest, EmbeddedBackendStartsAnswersAndStopsWithTheGame) {
    std::string url;
    {
        // The inner block ends the connection's life in mid-test, so that the lines after it can
        // check what quitting leaves behind.
        BackendConnection connection(embeddedSettings());
        connection.attach(runtime);
        ASSERT_TRUE(connection.embedded());
        url = connection.backendUrl();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The port is left open because it is not fixed.
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
        // The game's online records reach the connection through the service locator.
        EXPECT_EQ(onlineServices().backend, &connection.backend());
        EXPECT_EQ(onlineServices().facebook, &connection.facebook());
        EXPECT_EQ(onlineServices().deviceId, connection.deviceId());
        EXPECT_EQ(onlineServices().titleId, "prismfall");

        const Profile profile = signInAndReadProfile(
            connection, runtime, [&](const std::function<bool()>& done) { stepUntil(done); });
        // The data folder was empty before this start, so the device id cannot belong to an
        // existing account.
        EXPECT_TRUE(profile.signIn.newlyCreated);
        EXPECT_FALSE(profile.signIn.playerId.empty());
        // A new account must list all four currencies at zero; at() throws if a code is left out
        // of the answer.
        for (const char* code : {"CC", "MO", "EN", "SC"})
            EXPECT_EQ(profile.currencies.at(code), 0);
        EXPECT_TRUE(profile.statistics.empty());
        EXPECT_TRUE(std::filesystem::exists(folder / "prismfall" / "backend.sqlite3"));
    }
    // Destroying the connection must also clear the service locator, or the game's records would
    // keep a dangling pointer.
    EXPECT_EQ(onlineServices().backend, nullptr);

    // Once the game has quit, nothing answers at the embedded backend's address.
    HttpTransport transport;
    // A separate client with its own transport is needed, since the connection's went away with
    // it; only the copied address is left.
    GameBackend orphan(transport, url);
    std::optional<BackendError> error;
    orphan.loginWithDeviceId("anyone", {}, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return error.has_value(); }));
    // The "network" code shows that the request got no answer at all, as opposed to being refused
    // by a running server.
    EXPECT_EQ(error->code, "network");
}

TEST_F(BackendConnectionTest, AccountAndBalancesOutliveARestart) {
    SignInResult first;
    {
        // This connection must be gone before the second one is built, since only one may exist at
        // a time. Its end plays the part of the game quitting.
        BackendConnection connection(embeddedSettings());
        connection.attach(runtime);
        first = signInAndReadProfile(connection, runtime, [&](const std::function<bool()>& done) {
                    stepUntil(done);
                }).signIn;
        bool credited = false;
        connection.backend().executeFunction(
            "AddMoney", {{"amount", 65}}, [&](const FunctionResult&) { credited = true; },
            [](const BackendError& e) { ADD_FAILURE() << e.report(); });
        // Wait for the credit to be confirmed before the block closes, otherwise the connection
        // could go away with the request still unanswered.
        stepUntil([&] { return credited; });
    }
    BackendConnection connection(embeddedSettings());
    connection.attach(runtime);
    const Profile again = signInAndReadProfile(
        connection, runtime, [&](const std::function<bool()>& done) { stepUntil(done); });
    // The same player id without the newly created mark shows that both the device id and the
    // account were read back from disk. The balance started at 0, so the 65 credited before the
    // restart is what MO must show.
    EXPECT_EQ(again.signIn.playerId, first.playerId);
    EXPECT_FALSE(again.signIn.newlyCreated);
    EXPECT_EQ(again.currencies.at("MO"), 65);
}

TEST_F(BackendConnectionTest, OneAtATimeAndDetachedServicesDeliverNothing) {
    BackendConnection connection(embeddedSettings());
    // A second connection is refused while the first is alive, even with the same settings.
    EXPECT_THROW(BackendConnection{embeddedSettings()}, std::logic_error);

    connection.attach(runtime);
    // Detached, the connection still takes requests, but stepping the runtime no longer delivers
    // their answers.
    connection.detach();
    bool answered = false;
    connection.backend().loginWithDeviceId(connection.deviceId(),
                                           [&](const SignInResult&) { answered = true; }, {});
    // The sleeps give the backend about 300 ms of real time (30 times 10 ms) to answer. Without
    // them the frames would be over so soon that a missing answer would prove little.
    for (int frame = 0; frame < 30; ++frame) {
        runtime.step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(answered) << "a detached runtime still delivered answers";
    // Attaching again must deliver the answer to the request made while detached, so detaching
    // postpones answers and does not drop them.
    connection.attach(runtime);
    stepUntil([&] { return answered; });
}

TEST_F(BackendConnectionTest, UnusableDataFolderStopsTheStartWithTheReason) {
    // The temporary stream closes at the end of this statement, so the plain file is in place
    // before the start is tried. No folder can be created beneath it.
    std::ofstream(folder / "blocker") << "x";
    OnlineSettings settings;
    settings.dataFolder = folder / "blocker" / "prismfall";
    try {
        BackendConnection connection(settings);
        FAIL() << "started a backend under a plain file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(settings.dataFolder.string()), std::string::npos)
            << e.what();
    }
    // A start that fails must not leave a half-built backend registered.
    EXPECT_EQ(onlineServices().backend, nullptr);
}

}  // namespace
}  // namespace game
