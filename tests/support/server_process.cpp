/*
 * Starts the server executable with its output on a pipe and collects its exit status. The
 * ServerProcess constructor spawns it, reads the first output line and takes the port from it;
 * stop_with() later signals, reaps and closes the pipe, and serves the destructor and the
 * constructor's failure paths too. run_to_exit() needs no object: it drains the output to the end
 * and then reaps the child.
 */
#include "tests/support/server_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace support {
namespace {

struct Spawned {
    pid_t pid = -1;
    int output = -1;
};

// Starts the executable with `arguments`, its standard output (and error, with `with_errors`)
// going to the returned pipe. posix_spawn, not fork: the tests that call it have threads.
Spawned spawn(std::vector<std::string> arguments, bool with_errors) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("cannot create a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order added, so the duplicates must be made before both
    // original pipe ends are closed.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    if (with_errors) posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    arguments.insert(arguments.begin(), PRISMFALL_SERVER_BINARY);
    // These pointers refer into `arguments`, which must not change size from here until the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Spawned spawned;
    const int failed =
        ::posix_spawn(&spawned.pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end must go too, or reading the pipe would never reach end of file after
    // the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    if (failed != 0) {
        ::close(pipe_ends[0]);
        throw std::runtime_error(std::string("cannot start ") + PRISMFALL_SERVER_BINARY);
    }
    spawned.output = pipe_ends[0];
    return spawned;
}

int exit_code(int status) {
    // A process ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ServerProcess::ServerProcess(const std::string& database_url,
                             const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"--listen",         "127.0.0.1:0", "--db",
                                          database_url,       "--log-level", "warn",
                                          "--metrics-listen", "127.0.0.1:0"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // Standard error is not captured here, so the child's errors go wherever the test's own do.
    const Spawned spawned = spawn(std::move(arguments), false);
    pid_ = spawned.pid;
    output_ = spawned.output;
    char c;
    while (true) {
        pollfd ready{output_, POLLIN, 0};
        // Reading single bytes stops exactly at the newline. The 30 seconds apply to each byte,
        // while a child that exits early closes the pipe, making read return 0 and failing at
        // once.
        if (::poll(&ready, 1, 30'000) <= 0 || ::read(output_, &c, 1) != 1) {
            stop_with(SIGKILL);
            throw std::runtime_error("prismfall-server printed no address; it said \"" +
                                     first_line_ + "\"");
        }
        if (c == '\n') break;
        first_line_ += c;
    }
    const std::string prefix = "listening on 127.0.0.1:";
    if (first_line_.rfind(prefix, 0) != 0) {
        stop_with(SIGKILL);
        throw std::runtime_error("prismfall-server said \"" + first_line_ +
                                 "\" instead of its address");
    }
    port_ = std::stoi(first_line_.substr(prefix.size()));
}

ServerProcess::~ServerProcess() {
    stop_with(SIGKILL);
}

std::string ServerProcess::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// May be called again: both members are reset to -1, so a repeat signals nothing and answers 0.
// Forgetting the pid matters because the system may reuse it once the child is reaped.
int ServerProcess::stop_with(int signal) {
    int status = 0;
    if (pid_ > 0) {
        ::kill(pid_, signal);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    return exit_code(status);
}

ServerProcess::Finished ServerProcess::run_to_exit(const std::vector<std::string>& arguments) {
    const Spawned spawned = spawn(arguments, true);
    Finished finished;
    char buffer[4096];
    ssize_t n;
    // Drains the pipe before waiting, since a child blocked on a full pipe would never exit and
    // waitpid would hang.
    while ((n = ::read(spawned.output, buffer, sizeof buffer)) > 0)
        finished.output.append(buffer, static_cast<std::size_t>(n));
    ::close(spawned.output);
    int status = 0;
    ::waitpid(spawned.pid, &status, 0);
    finished.exit_code = exit_code(status);
    return finished;
}

std::string sqlite_url(const std::filesystem::path& file) {
    return "sqlite:" + file.string();
}

}  // namespace support
