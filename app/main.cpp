// prismfall: the game. See --help.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <variant>

#include "app/command_line.h"
#include "app/game_launcher.h"
#include "app/platform/driver_leaks.h"

// What the GL driver keeps until exit is not ours to report. (Unused without the sanitizer.)
extern "C" const char* __lsan_default_suppressions() {
    return app::glDriverLeakSuppressions();
}

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    // The log goes to standard error, so standard output stays free for tools.
    spdlog::set_default_logger(spdlog::stderr_color_mt("prismfall"));
    const int status = app::launchGame(std::get<app::AppOptions>(parsed));
    app::checkLeaksNow();
    return status;
}
