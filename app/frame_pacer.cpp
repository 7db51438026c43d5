/*
 * Holds a loop to a steady rate by moving a deadline on one period per frame, so a slightly late
 * wake-up does not push back the frames after it.
 */
#include "app/frame_pacer.h"

#include <thread>

namespace app {

int effectiveFrameRate(int targetFrameRate) {
    return targetFrameRate > 0 ? targetFrameRate : 60;
}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point previous,
                                                       Clock::time_point now,
                                                       Clock::duration period) {
    Clock::time_point next = previous + period;
    // With a period of 10 ms and a previous deadline of 100, now = 115 still gives 110, so the
    // sleep returns at once; now = 125 is past 120 and counting restarts at 125.
    if (now > next + period) return now;
    return next;
}

double FramePacer::endFrame(int framesPerSecond) {
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / effectiveFrameRate(framesPerSecond)));
    deadline_ = nextDeadline(deadline_, Clock::now(), period);
    std::this_thread::sleep_until(deadline_);
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - lastEnd_).count();
    lastEnd_ = now;
    return seconds;
}

}  // namespace app
