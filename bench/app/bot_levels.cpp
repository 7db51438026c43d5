// Headless simulation speed of whole levels: the bot plays runs from difficulty 6 (the full
// perk list, equipment drops, the swap button) against the embedded backend, answers in step,
// as `prismfall --bot` does, and the wall clock measures it. Prints levels per minute and game
// time per real second.
//
// On one core, as the figure is quoted:
//     taskset -c 0 build/release/bench/app/bench_app_bot_levels [runs] [levels per run]

#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/autoplay_launch.h"
#include "app/bot/autoplay.h"
#include "app/game_instance.h"
#include "app/headless_runner.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/recording_mixer.h"

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    app::AppOptions options;
    options.bot = true;
    options.headless = true;
    options.seed = 1;
    options.startDifficulty = 6;
    options.runs = argc > 1 ? std::atoi(argv[1]) : 3;
    options.levelsPerRun = argc > 2 ? std::atoi(argv[2]) : 5;
    if (options.runs < 1 || options.levelsPerRun < 1) {
        std::fprintf(stderr, "usage: bench_app_bot_levels [runs >= 1] [levels per run >= 1]\n");
        return 2;
    }
    const app::AutoplayLaunch launch(options);
    const app::AppSettings settings;
    app::GameInstance game(launch.options(), settings, launch.folder());
    const auto autoplay = launch.attach(game);
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>(
        game.clips, [&game] { return game.runtime.time().time(); },
        engine::RecordingMixer::History::soundingOnly));
    game.runtime.input().setSource(autoplay->input());
    game.start();

    const std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t frames =
        app::runHeadless(game.runtime, std::nullopt, stop, app::Pace::asFastAsPossible);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int levels = autoplay->observer().levelsStarted();
    autoplay->finish(frames);
    engine::setAudioMixer(nullptr);

    const double gameSeconds = game.runtime.time().time();
    std::printf(
        "bot_levels: %d levels (%d runs from difficulty %d), %lld frames, %.1f s of game "
        "time in %.2f s\n",
        levels, options.runs, options.startDifficulty, static_cast<long long>(frames), gameSeconds,
        seconds);
    std::printf("bot_levels: %.1f levels per minute, %.1f x real time, %.3f ms per frame\n",
                60.0 * levels / seconds, gameSeconds / seconds, 1000.0 * seconds / frames);
    return 0;
}
