#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace server::testing {

// The prismfall-server executable run as a child process.
class ServerProcess {
  public:
    // Starts it on a free loopback port with the given database and extra arguments, and waits
    // for the first line of its output, which names the bound address.
    ServerProcess(const std::string& database_url, const std::vector<std::string>& extra = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    const std::string& first_line() const { return first_line_; }
    // Sends the signal and waits for the process; answers its exit status as waitpid reports it.
    int stop_with(int signal);

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string first_line_;
};

}  // namespace server::testing
