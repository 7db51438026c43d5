/*
 * Prepares a bot or replay session around a game and clears up after it. The constructor settles
 * the seed and makes a temporary folder, attach() copies the options into the settings of an
 * Autoplay, and the destructor deletes the folder. Without a bot or a replay file, all three do
 * nothing more than keep the options.
 */
#include "app/autoplay_launch.h"

#include <fmt/format.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "app/bot/autoplay.h"
#include "app/bot/input_record.h"
#include "app/game_instance.h"
#include "engine/platform/log.h"
#include "game/online/backend_connection.h"

namespace app {

AutoplayLaunch::AutoplayLaunch(const AppOptions& options)
    : options_(options), active_(options.bot || !options.replayFile.empty()) {
    if (!active_) return;
    if (!options_.replayFile.empty()) {
        record_ = std::make_shared<const InputRecord>(readInputRecord(options_.replayFile));
        // The record's seed replaces one given in the options.
        options_.seed = record_->header.seed;
    } else {
        options_.seed = options_.seed.value_or(0);
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "prismfall-bot-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so afterwards pattern holds the real
    // path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(
            fmt::format("cannot make a folder like {} for the bot's player", pattern));
    }
    folder_ = pattern;
}

AutoplayLaunch::~AutoplayLaunch() {
    if (folder_.empty()) return;
    // With an error_code, remove_all() reports a failure instead of throwing out of the
    // destructor.
    std::error_code failed;
    std::filesystem::remove_all(folder_, failed);
    if (failed) engine::log::warning("bot: {} not removed: {}", folder_.string(), failed.message());
}

std::unique_ptr<Autoplay> AutoplayLaunch::attach(GameInstance& game) const {
    if (!active_) return nullptr;
    game.process->connection().deliverInStep(true);
    AutoplaySettings settings;
    settings.runs = options_.runs;
    // The constructor has set a seed whenever active_ is true, so there is a value to read.
    settings.seed = *options_.seed;
    settings.startDifficulty = options_.startDifficulty;
    settings.levelsPerRun = options_.levelsPerRun;
    settings.reportFolder = options_.reportFolder;
    settings.recordFile = options_.recordFile;
    settings.minutes = options_.minutes;
    settings.backend = options_.backendUrl.empty() ? "embedded" : options_.backendUrl;
    settings.replay = record_;
    return std::make_unique<Autoplay>(game.runtime, std::move(settings));
}

}  // namespace app
