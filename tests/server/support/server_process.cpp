/*
 * Starts the server binary with fork and exec, and reads its standard output through a pipe until
 * the first newline to learn the port. stop_with() signals the child, reaps it and closes the
 * pipe; the destructor and the failed start both go through it.
 */
#include "support/server_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace server::testing {

ServerProcess::ServerProcess(const std::string& database_url,
                             const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {PRISMFALL_SERVER_BINARY,
                                          "--listen",
                                          "127.0.0.1:0",
                                          "--db",
                                          database_url,
                                          "--password-ops",
                                          "1",
                                          "--password-memory-kib",
                                          "8",
                                          "--sign-in-rate",
                                          "0",
                                          "--metrics-listen",
                                          "127.0.0.1:0",
                                          "--player-rate",
                                          "0",
                                          "--anonymous-rate",
                                          "0",
                                          "--earning-limits",
                                          "false",
                                          "--log-level",
                                          "warn",
                                          "--db-pool-size",
                                          "4"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("cannot create a pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        // The pointers refer into the strings of `arguments`, which must stay unchanged until
        // execv, and the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    output_ = pipe_ends[0];
    char c;
    while (true) {
        // The 30 seconds apply to each byte. The parent has closed its copy of the write end, so a
        // child that exits early gives end of file here instead of a full wait.
        pollfd ready{output_, POLLIN, 0};
        if (::poll(&ready, 1, 30'000) <= 0 || ::read(output_, &c, 1) != 1) {
            // A constructor that throws gets no destructor call, so the child and the pipe must be
            // released first.
            stop_with(SIGKILL);
            throw std::runtime_error("prismfall-server printed no address; it said \"" +
                                     first_line_ + "\"");
        }
        if (c == '\n') break;
        first_line_ += c;
    }
    const auto colon = first_line_.find(':');
    port_ = colon == std::string::npos ? 0 : std::stoi(first_line_.substr(colon + 1));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop_with(SIGKILL);
}

int ServerProcess::stop_with(int signal) {
    int status = 0;
    if (pid_ > 0) {
        ::kill(pid_, signal);
        ::waitpid(pid_, &status, 0);
        // Makes a second call harmless: it returns 0 and cannot signal an unrelated process that
        // has since been given the same pid.
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    return status;
}

}  // namespace server::testing
