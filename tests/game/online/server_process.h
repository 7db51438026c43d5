#pragma once

// prismfall-server started as a separate process for end-to-end tests.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace game::testing {

// prismfall-server in its own process on a free loopback port, stopped with SIGTERM.
class ServerProcess {
  public:
    // `extraArguments` are added to the command line after the listen address and database.
    explicit ServerProcess(const std::filesystem::path& database,
                           const std::vector<std::string>& extraArguments = {}) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string db = "sqlite:" + database.string();
        std::vector<std::string> args = {PRISMFALL_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db",
                                         db, "--log-level", "warn",
                                         // Tests run side by side: no fixed metrics port.
                                         "--metrics-listen", "127.0.0.1:0"};
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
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

}  // namespace game::testing
