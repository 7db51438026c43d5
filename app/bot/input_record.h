#pragma once
// The file a recorded game is played back from: the seed and the settings the run was started
// with, the input state of every frame (written only where it changed), state hashes at the
// start of each level to find where a replay drifts, and the end with the final hash. JSON
// lines:
//
//   {"record":"prismfall-input","version":2,"seed":1,"startDifficulty":0,"runs":1,
//    "levelsPerRun":30,"backend":"embedded","videos":"normal",
//    "recordedAt":"2026-12-26T06:00:00Z"}
//   {"frame":12,"input":{"h":0.5,"v":-1,"buttons":["Fire1"],"pointer":[640,360],"held":true}}
//   {"frame":300,"checkpoint":"3f2a..."}
//   {"end":5400,"hash":"9c1e..."}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/services/rewarded_video.h"

namespace app {

struct InputRecordHeader {
    std::uint32_t seed = 0;
    std::int32_t startDifficulty = 0;
    std::int32_t runs = 1;
    std::int32_t levelsPerRun = 30;
    // "embedded", or the URL of the backend the run played against.
    std::string backend = "embedded";
    // How the rewarded videos played (a revive video's outcome is part of the run).
    engine::RewardedVideoMode videos = engine::RewardedVideoMode::Normal;
    // When the recording began (UTC, ISO 8601); nothing in play reads the wall clock.
    std::string recordedAt;
};

struct InputChange {
    std::int64_t frame = 0;
    engine::InputState state;
};

struct Checkpoint {
    std::int64_t frame = 0;
    std::string hash;
};

struct InputRecord {
    InputRecordHeader header;
    std::vector<InputChange> changes;  // rising frames
    std::vector<Checkpoint> checkpoints;
    std::int64_t frames = 0;
    std::string finalHash;

    // The input state read in `frame`.
    engine::InputState stateAt(std::int64_t frame) const;
};

// Reads a whole record. Throws std::runtime_error naming the file and the line for a line that
// is not a record line, out of order or too long, a file that is not a record, and one that is
// cut off before its end line.
InputRecord readInputRecord(const std::filesystem::path& file);

// Writes a record as the game runs; the end line is written by finish().
class InputRecordWriter {
  public:
    // Throws std::runtime_error naming the file when it cannot be written.
    InputRecordWriter(const std::filesystem::path& file, const InputRecordHeader& header);

    // The state read in `frame`; written only when it differs from the previous one.
    void frame(std::int64_t frame, const engine::InputState& state);
    void checkpoint(std::int64_t frame, const std::string& hash);
    // Throws std::runtime_error when the file could not be written completely.
    void finish(std::int64_t frames, const std::string& hash);

  private:
    void line(const std::string& text);

    std::filesystem::path file_;
    std::ofstream out_;
    engine::InputState last_;
    bool any_ = false;
};

}  // namespace app
