#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/input_record.h"
#include "app/bot/run_director.h"
#include "app/bot/run_observer.h"
#include "engine/scene/event.h"

namespace engine {
class InputSource;
class Runtime;
class ScriptedInput;
}  // namespace engine

namespace app {

class BotPlayer;
class RecordingInput;
class ReplayedInput;

struct AutoplaySettings {
    std::int32_t runs = 1;  // 0: until stopped or `minutes` have passed
    std::uint32_t seed = 0;
    std::int32_t startDifficulty = 0;
    std::int32_t levelsPerRun = 30;
    std::filesystem::path reportFolder;  // empty: no records written
    std::filesystem::path recordFile;    // empty: no input record
    std::optional<double> minutes;       // of real time, then the session ends
    std::string backend = "embedded";
    // Play this record's input instead of the bot's (its runs and start difficulty win).
    std::shared_ptr<const InputRecord> replay;
};

// The bot at play, or a replay of its input: attached to a runtime it watches every frame,
// directs the runs and feeds the runtime's input; it prints a line per level (and, when the
// session has a time limit, the resident memory every minute), writes the records and the
// input record, and asks the runtime to quit when it is done.
class Autoplay {
  public:
    Autoplay(engine::Runtime& runtime, AutoplaySettings settings);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // What the runtime should read its input from.
    std::shared_ptr<engine::InputSource> input() const { return input_; }
    // A replay runs exactly the frames of its record.
    std::optional<std::int64_t> frameLimit() const;

    // Ends the session after `frames` frames: closes the records and the input record and, for
    // a replay, prints the final hash and whether it matched. Returns the exit status.
    int finish(std::int64_t frames);

    const RunObserver& observer() const { return observer_; }

  private:
    void frame();
    void writeRecords();
    void checkReplay(const std::string& hash);
    void reportMemory();

    engine::Runtime& runtime_;
    AutoplaySettings settings_;
    RunObserver observer_;
    RunDirector director_;
    std::shared_ptr<engine::ScriptedInput> botInput_;
    std::unique_ptr<BotPlayer> bot_;
    std::unique_ptr<InputRecordWriter> writer_;
    std::shared_ptr<engine::InputSource> input_;
    std::ofstream levels_;
    std::ofstream runs_;
    engine::ListenerHandle listener_;
    std::int64_t frames_ = 0;
    std::int32_t levelsSeen_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::optional<std::int64_t> driftFrame_;
    std::chrono::steady_clock::time_point started_;
    int minutesReported_ = 0;
};

}  // namespace app
