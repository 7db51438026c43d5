// The game pointed at a separately started prismfall-server signs in and reads its profile the
// same way it does with the embedded backend.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include "engine/scene/runtime.h"
#include "game/online/backend_connection.h"
#include "game/online/game_backend.h"
#include "tests/game/online/loopback_http_server.h"
#include "tests/support/server_process.h"

namespace game {
namespace {

TEST(RemoteServer, SignsInByDeviceIdAndReadsTheProfile) {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/prismfall-remote-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    {
        // The inner block destroys the connection, then the runtime, then the server before the
        // folder that holds their files is removed.
        support::ServerProcess server(support::sqlite_url(folder / "remote.sqlite3"));
        engine::Runtime runtime(engine::RuntimeSettings{folder / "prefs.json"});
        OnlineSettings settings;
        settings.backendUrl = server.url();
        settings.dataFolder = folder / "game";
        BackendConnection connection(settings);
        connection.attach(runtime);
        EXPECT_FALSE(connection.embedded());
        // With a backend URL set, no embedded database may appear in the data folder.
        EXPECT_FALSE(std::filesystem::exists(folder / "game" / "backend.sqlite3"));

        auto fail = [](const BackendError& e) { ADD_FAILURE() << e.report(); };
        std::optional<SignInResult> signedIn;
        std::optional<Inventory> inventory;
        std::optional<AccountInfo> account;
        // Both reads start inside the sign-in answer because they need its session. The handlers
        // write to locals by reference, which works because the pumping happens in this same
        // scope.
        connection.backend().loginWithDeviceId(
            connection.deviceId(),
            [&](const SignInResult& result) {
                signedIn = result;
                connection.backend().getInventory([&](const Inventory& read) { inventory = read; },
                                                  fail);
                connection.backend().getAccountInfo(
                    [&](const AccountInfo& read) { account = read; }, fail);
            },
            fail);
        // Waiting for the two reads is enough: signedIn is set before either is sent, so it can be
        // dereferenced below.
        ASSERT_TRUE(testing::pumpUntil([&] { runtime.step(1.0 / 60.0); },
                                       [&] { return inventory && account; }));
        // The database is new, so this device id is unknown to it and gets a fresh account with no
        // name, no items and a CC balance of 0.
        EXPECT_TRUE(signedIn->newlyCreated);
        EXPECT_EQ(account->playerId, signedIn->playerId);
        EXPECT_FALSE(account->displayName.has_value());
        EXPECT_EQ(inventory->virtualCurrency.at("CC"), 0);
        EXPECT_TRUE(inventory->items.empty());
        EXPECT_EQ(server.stop_with(SIGTERM), 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
