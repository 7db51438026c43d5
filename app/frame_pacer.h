#pragma once

#include <chrono>

namespace app {

// Holds the main loop to a target frame rate: each frame ends one period after the previous
// one's deadline. A loop that falls more than a frame behind starts counting afresh instead of
// rushing frames to catch up.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // The deadline of the frame after one whose deadline was `previous`, given the time now.
    static Clock::time_point nextDeadline(Clock::time_point previous, Clock::time_point now,
                                          Clock::duration period);

    // Sleeps until the current frame's deadline at `framesPerSecond` (60 when not positive)
    // and returns the seconds since the previous call.
    double endFrame(int framesPerSecond);

  private:
    Clock::time_point deadline_ = Clock::now();
    Clock::time_point lastEnd_ = Clock::now();
};

// The frame rate a runtime asks for: its target, or 60 when it has none.
int effectiveFrameRate(int targetFrameRate);

}  // namespace app
