#pragma once
// AudioSource: a sound on a scene object. play() starts the clip on the process's mixer
// (restarting it when it already plays); stop() ends it. A source that is disabled or whose
// object is inactive does not play; disabling or destroying it stops its sound.

#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"

#include <string>

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}

    // Designer values.
    std::string clip;
    bool loop = false;
    // Plays each time the source goes live (enabled on an active object).
    bool playOnAwake = false;
    float pitch = 1.0f;
    // 0: plain stereo; 1: placed at the object in the world.
    float spatialBlend = 0.0f;

    float volume() const { return volume_; }
    // Clamped to 0 .. 1; a playing voice follows at once.
    void setVolume(float volume);

    void play();
    void stop();
    bool playing() const;

    void onEnable() override;
    void onDisable() override;

  private:
    float volume_ = 1.0f;
    VoiceId voice_ = 0;
};

}  // namespace engine
