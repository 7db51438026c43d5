#pragma once
// Frame clock of the runtime. Game time is scaled by timeScale; real time is not.

#include <cstdint>

namespace engine {

class Time {
  public:
    // Scaled seconds of this frame (Time::fixedDeltaTime while fixed updates run).
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game seconds since the runtime began, and real seconds.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Frames begun so far; the first frame is frame 1.
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    // Throws std::invalid_argument for a negative or non-finite scale.
    void setTimeScale(float scale);

    // Game seconds per physics step; 0.02 by default.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Throws std::invalid_argument unless the step is positive and finite.
    void setFixedDeltaTime(float seconds);

    // Most game time the physics catches up on in one frame; the rest is dropped so that a slow
    // frame does not make the next one slower.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds);

  private:
    friend class Runtime;

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
