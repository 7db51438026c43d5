// The game pointed at a separately started prismfall-server signs in and reads its profile the
// same way it does with the embedded backend.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/scene/runtime.h"
#include "game/online/backend_connection.h"
#include "game/online/game_backend.h"
#include "tests/game/online/loopback_http_server.h"

extern char** environ;

namespace game {
namespace {

// prismfall-server in its own process on a free loopback port, stopped with SIGTERM.
class ServerProcess {
  public:
    explicit ServerProcess(const std::filesystem::path& database) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string db = "sqlite:" + database.string();
        std::vector<std::string> args = {
            PRISMFALL_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db, "--log-level", "warn"};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned =
            ::posix_spawn(&pid_, PRISMFALL_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error(std::string("cannot start ") + PRISMFALL_SERVER_BINARY);
        }
        output_ = out[0];
        const std::string line = firstLine();
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) != 0) throw std::runtime_error("server said: " + line);
        url_ =
            "http://" + line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
    }

    ~ServerProcess() {
        if (pid_ > 0) stop();
        ::close(output_);
    }

    // SIGTERM, then the exit status (0 for a clean shutdown).
    int stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const std::string& url() const { return url_; }

  private:
    std::string firstLine() {
        std::string line;
        char c = 0;
        pollfd ready{output_, POLLIN, 0};
        while (::poll(&ready, 1, 10'000) == 1 && ::read(output_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string url_;
};

TEST(RemoteServer, SignsInByDeviceIdAndReadsTheProfile) {
    char pattern[] = "/tmp/prismfall-remote-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    {
        ServerProcess server(folder / "remote.sqlite3");
        engine::Runtime runtime(engine::RuntimeSettings{folder / "prefs.json"});
        OnlineSettings settings;
        settings.backendUrl = server.url();
        settings.dataFolder = folder / "game";
        BackendConnection connection(settings);
        connection.attach(runtime);
        EXPECT_FALSE(connection.embedded());
        EXPECT_FALSE(std::filesystem::exists(folder / "game" / "backend.sqlite3"));

        auto fail = [](const BackendError& e) { ADD_FAILURE() << e.report(); };
        std::optional<SignInResult> signedIn;
        std::optional<Inventory> inventory;
        std::optional<AccountInfo> account;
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
        ASSERT_TRUE(testing::pumpUntil([&] { runtime.step(1.0 / 60.0); },
                                       [&] { return inventory && account; }));
        EXPECT_TRUE(signedIn->newlyCreated);
        EXPECT_EQ(account->playerId, signedIn->playerId);
        EXPECT_FALSE(account->displayName.has_value());
        EXPECT_EQ(inventory->virtualCurrency.at("CC"), 0);
        EXPECT_TRUE(inventory->items.empty());
        EXPECT_EQ(server.stop(), 0);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
