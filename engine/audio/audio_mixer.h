#pragma once
// AudioMixer: where sound sources send their plays. The desktop app implements it over the
// sound device; headless runs use a RecordingMixer that lists every play. One mixer serves the
// process; AudioSource reaches it through audioMixer(). Its operations are called on the main
// loop only; an implementation that mixes on a device thread guards its own state.

#include "engine/math/math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Names one playing sound; 0 is never issued.
using VoiceId = std::uint64_t;

struct SoundRequest {
    // A clip name from the clip catalogue (assets/audio/clips.json).
    std::string clip;
    float volume = 1.0f;  // 0 .. 1
    float pitch = 1.0f;   // playback speed factor
    bool loop = false;
    // 0: plain stereo; 1: placed at `position` in the world.
    float spatialBlend = 0.0f;
    Vec3 position{0.0f};
    // The object that played it, for logs and tests.
    std::string sourceName;
};

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;
    // Starts a voice; it plays until stopped or, unless it loops, until the clip ends.
    virtual VoiceId play(const SoundRequest& request) = 0;
    // Stops the voice; an unknown or finished voice is ignored.
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Changes the volume of a voice that plays (sources whose volume changes mid-play).
    virtual void setVolume(VoiceId voice, float volume) = 0;
};

// The process's mixer: a RecordingMixer until setAudioMixer is called.
AudioMixer& audioMixer();
// Installs `mixer` (nullptr: a fresh RecordingMixer) and returns the previous one. Voices of the
// previous mixer are not carried over.
std::shared_ptr<AudioMixer> setAudioMixer(std::shared_ptr<AudioMixer> mixer);

}  // namespace engine
