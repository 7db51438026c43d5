/*
 * Runs an unattended session from the runtime's frameStarted event, with input from a bot or from
 * a stored record. On each frame it observes the game, handles a checkpoint if a level has begun,
 * writes out finished levels and runs, and then lets the director and the bot act. finish() closes
 * the session and, for a replay, compares its frame count and state hashes with the record. The
 * frame counter ties checkpoints in a recording to those in its replay.
 */
#include "app/bot/autoplay.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "app/bot/bot_player.h"
#include "app/bot/recorded_input.h"
#include "app/bot/state_hash.h"
#include "app/platform/resident_memory.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"

namespace app {
namespace {

std::ofstream recordsFile(const std::filesystem::path& folder, const char* name) {
    std::ofstream out(folder / name, std::ios::trunc);
    if (!out)
        throw std::runtime_error(fmt::format("{}: cannot be written", (folder / name).string()));
    return out;
}

std::string utcNow() {
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(std::time(nullptr)));
}

// Flushed line by line so that progress shows at once even when stdout goes to a pipe or file.
void printLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// A replay has to run under the conditions of its recording, so the header's values win over the
// given ones. The time limit is cleared because it depends on the wall clock, not on frames.
AutoplaySettings fromRecord(AutoplaySettings settings) {
    if (settings.replay) {
        settings.runs = settings.replay->header.runs;
        settings.seed = settings.replay->header.seed;
        settings.startDifficulty = settings.replay->header.startDifficulty;
        settings.levelsPerRun = settings.replay->header.levelsPerRun;
        settings.minutes.reset();
    }
    return settings;
}

}  // namespace

// observer_ and director_ are built from settings_, so settings_ must be declared ahead of them in
// the class and already hold the record's values.
Autoplay::Autoplay(engine::Runtime& runtime, AutoplaySettings settings)
    : runtime_(runtime),
      settings_(fromRecord(std::move(settings))),
      observer_(runtime, settings_.seed, settings_.startDifficulty),
      director_(runtime, settings_.runs, settings_.startDifficulty, settings_.levelsPerRun),
      started_(std::chrono::steady_clock::now()) {
    if (settings_.replay) {
        input_ = std::make_shared<ReplayedInput>(*settings_.replay);
    } else {
        botInput_ = std::make_shared<engine::ScriptedInput>();
        bot_ = std::make_unique<BotPlayer>(runtime_, botInput_, settings_.seed);
        input_ = botInput_;
    }
    engine::RewardedVideo& videos = engine::RewardedVideo::of(runtime_);
    if (settings_.replay) {
        // A revive video's outcome is part of the run: the replay's videos play as recorded.
        engine::RewardedVideoSettings recorded = videos.settings();
        recorded.mode = settings_.replay->header.videos;
        videos.configure(std::move(recorded));
    }
    if (!settings_.recordFile.empty()) {
        // Built after the videos are configured, so that recording a replay stores the video mode
        // really in use.
        const InputRecordHeader header{
            settings_.seed,    settings_.startDifficulty, settings_.runs, settings_.levelsPerRun,
            settings_.backend, videos.settings().mode,    utcNow()};
        writer_ = std::make_unique<InputRecordWriter>(settings_.recordFile, header);
        // Wraps whichever input was chosen above, so a bot's session and a replay can both be
        // recorded.
        input_ = std::make_shared<RecordingInput>(input_, *writer_);
    }
    if (!settings_.reportFolder.empty()) {
        std::filesystem::create_directories(settings_.reportFolder);
        levels_ = recordsFile(settings_.reportFolder, "levels.jsonl");
        runs_ = recordsFile(settings_.reportFolder, "runs.jsonl");
    }
    // Subscribing comes last, when everything frame() uses has been set up. The callback holds
    // this, which is why the destructor has to remove it.
    listener_ = runtime_.frameStarted().add([this] { frame(); });
}

Autoplay::~Autoplay() {
    runtime_.frameStarted().remove(listener_);
}

// A replay is limited to the record's number of frames; a bot's session has no limit here and ends
// through requestQuit() in frame().
std::optional<std::int64_t> Autoplay::frameLimit() const {
    if (settings_.replay) return settings_.replay->frames;
    return std::nullopt;
}

void Autoplay::frame() {
    observer_.observe();
    // Compares counts, so several levels starting between two frames would still make one
    // checkpoint.
    if (observer_.levelsStarted() != levelsSeen_) {
        // Each level's start is a checkpoint: where a replay first differs is found there.
        const std::string hash = stateHash(frames_, observer_);
        if (writer_) writer_->checkpoint(frames_, hash);
        if (settings_.replay) checkReplay(hash);
    }
    levelsSeen_ = observer_.levelsStarted();
    writeRecords();
    // The director and the bot act only after the state has been hashed and recorded, so a
    // checkpoint shows the frame before they touch it.
    director_.direct();
    if (bot_) bot_->play();
    reportMemory();
    const bool timeUp =
        settings_.minutes && std::chrono::steady_clock::now() - started_ >=
                                 std::chrono::duration<double>(*settings_.minutes * 60.0);
    // A replay never asks to quit here, even when the director is done, since its length comes
    // from the record.
    if (!settings_.replay && (director_.done() || timeUp)) runtime_.requestQuit();
    // Counted last, so that everything above, in recording and replay alike, uses the same number
    // for this frame.
    ++frames_;
}

// Finds the first checkpoint not earlier than this frame and expects it to match in both frame and
// hash. With checkpoints at 600 and 1300, a level starting at 610 skips the first, meets 1300 and
// counts as drift at 610. Once the checkpoints run out, nothing is compared here and the check in
// finish() decides.
void Autoplay::checkReplay(const std::string& hash) {
    const auto& checkpoints = settings_.replay->checkpoints;
    while (nextCheckpoint_ < checkpoints.size() && checkpoints[nextCheckpoint_].frame < frames_)
        ++nextCheckpoint_;
    if (nextCheckpoint_ >= checkpoints.size()) return;
    const Checkpoint& expected = checkpoints[nextCheckpoint_];
    if (expected.frame == frames_ && expected.hash == hash) return;
    // Only the first difference is kept, as later ones may merely follow from it.
    if (!driftFrame_) driftFrame_ = frames_;
}

void Autoplay::writeRecords() {
    for (const LevelRecord& level : observer_.takeLevels()) {
        printLine(progressLine(level));
        if (levels_.is_open()) levels_ << toJsonLine(level) << '\n' << std::flush;
    }
    for (const RunRecord& run : observer_.takeRuns()) {
        if (runs_.is_open()) runs_ << toJsonLine(run) << '\n' << std::flush;
    }
}

void Autoplay::reportMemory() {
    if (!settings_.minutes) return;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
                             std::chrono::steady_clock::now() - started_)
                             .count();
    // Whole minutes are compared, so there is at most one line per minute, and a frame that takes
    // several minutes yields a single line.
    if (minutes <= minutesReported_) return;
    minutesReported_ = static_cast<int>(minutes);
    printLine(fmt::format("memory: {:.1f} MiB resident after {} min ({} frames, {} runs)",
                          static_cast<double>(residentMemoryBytes()) / (1024.0 * 1024.0),
                          minutesReported_, frames_, observer_.runsEnded()));
}

// Returns 0 for a bot's session or a faithful replay and 1 for a replay that stopped at another
// frame count or drifted. The hash is taken before the observer stops, so stopping can't affect
// it, and the records are written once more afterwards to collect what the observer still holds.
int Autoplay::finish(std::int64_t frames) {
    const std::string hash = stateHash(frames, observer_);
    observer_.stop();
    writeRecords();
    if (writer_) writer_->finish(frames, hash);
    if (!settings_.replay) return 0;

    const InputRecord& record = *settings_.replay;
    printLine(fmt::format("hash {}", hash));
    printLine(fmt::format("not replayed: the wall clock (recorded at {}); nothing in play reads it",
                          record.header.recordedAt));
    if (record.header.backend != "embedded") {
        printLine(
            fmt::format("not replayed: the answers of {}, whose stored state may have "
                        "changed since",
                        record.header.backend));
    }
    if (frames != record.frames) {
        printLine(fmt::format("the replay stopped after {} of the record's {} frames", frames,
                              record.frames));
        return 1;
    }
    // An equal final hash is not enough: a replay that differed at an earlier level start has
    // still drifted.
    if (hash == record.finalHash && !driftFrame_) {
        printLine("the replay ends where the recording ended");
        return 0;
    }
    printLine(fmt::format(
        "the replay drifted from the recording (recorded hash {}){}", record.finalHash,
        driftFrame_ ? fmt::format(", first at the level start of frame {}", *driftFrame_)
                    : std::string()));
    return 1;
}

}  // namespace app
