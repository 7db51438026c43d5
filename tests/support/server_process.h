#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The prismfall-server executable run as a child process, for tests that need the real thing:
// its command line, its signals, several servers on one database, a game talking to it.
class ServerProcess {
  public:
    // Starts it with `database_url` on free loopback ports for both HTTP and metrics (tests run
    // side by side), with `extra` arguments after the usual ones, and waits for the first line of
    // its output, which names the bound address. Throws when it names none.
    explicit ServerProcess(const std::string& database_url,
                           const std::vector<std::string>& extra = {});
    // Kills it unless it was stopped.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:port".
    std::string url() const;
    const std::string& first_line() const { return first_line_; }
    // Sends the signal and waits for the process; answers its exit code, 128 + the signal's
    // number when the signal ended it (0 after a clean shutdown on SIGTERM).
    int stop_with(int signal);

    struct Finished {
        int exit_code = 0;
        // Standard output and error, in the order written.
        std::string output;
    };
    // Runs the executable with `arguments` alone until it exits, for its command-line answers.
    static Finished run_to_exit(const std::vector<std::string>& arguments);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string first_line_;
};

// The database URL of an SQLite file.
std::string sqlite_url(const std::filesystem::path& file);

}  // namespace support
