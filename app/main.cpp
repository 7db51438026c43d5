// prismfall: the game. See --help.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <variant>

#include "app/command_line.h"
#include "app/game_launcher.h"

// Mesa's software driver and SDL's GL loader free part of their memory only when the process
// exits; the sanitizer build reads that as leaks of ours. (Unused in builds without it.)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
           "leak:libLLVM\nleak:libglapi.so\nleak:libSDL2-2.0.so\n";
}

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    // The log goes to standard error, so standard output stays free for tools.
    spdlog::set_default_logger(spdlog::stderr_color_mt("prismfall"));
    return app::launchGame(std::get<app::AppOptions>(parsed));
}
