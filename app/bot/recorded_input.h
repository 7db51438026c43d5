#pragma once

#include <cstdint>
#include <memory>

#include "engine/input/input_source.h"

namespace app {

class InputRecordWriter;

// Passes another source's input on to the runtime and writes what each frame read.
class RecordingInput : public engine::InputSource {
  public:
    RecordingInput(std::shared_ptr<engine::InputSource> source, InputRecordWriter& writer)
        : source_(std::move(source)), writer_(writer) {}

    engine::InputState read() override;
    // Frames read so far.
    std::int64_t frames() const { return frames_; }

  private:
    std::shared_ptr<engine::InputSource> source_;
    InputRecordWriter& writer_;
    std::int64_t frames_ = 0;
};

struct InputRecord;

// Reads a record's input back, frame by frame.
class ReplayedInput : public engine::InputSource {
  public:
    explicit ReplayedInput(const InputRecord& record) : record_(record) {}

    engine::InputState read() override;
    std::int64_t frames() const { return frames_; }

  private:
    const InputRecord& record_;
    std::int64_t frames_ = 0;
};

}  // namespace app
