#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_catalog.h"

namespace app {

// The game's sounds mixed in software: every clip of the catalogue synthesised once at start,
// voices that play them at their volume and pitch, placed sounds panned and faded by their
// distance from the listener, under one master volume. The sound device's thread calls mix();
// the main loop plays, stops and moves the listener. All of it is guarded by one lock held
// only briefly.
class VoiceMixer : public engine::AudioMixer {
  public:
    VoiceMixer(const engine::ClipCatalog& catalog, int sampleRate, float masterVolume);

    engine::VoiceId play(const engine::SoundRequest& request) override;
    void stop(engine::VoiceId voice) override;
    bool isPlaying(engine::VoiceId voice) const override;
    void setVolume(engine::VoiceId voice, float volume) override;

    // The listener (the camera) for placed sounds.
    void setListener(engine::Vec3 position, engine::Vec3 right);
    void setMasterVolume(float volume);

    // Adds `frames` stereo frames (left, right interleaved) of the playing voices to `out`;
    // finished voices are dropped.
    void mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }
    // Distance at which a fully placed sound is at half volume.
    static constexpr float kHalfVolumeDistance = 12.0f;

  private:
    struct Voice {
        engine::VoiceId id = 0;
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0.0;  // in samples
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        float spatialBlend = 0.0f;
        engine::Vec3 at{0.0f};
    };
    void gainsFor(const Voice& voice, float& left, float& right) const;

    int sampleRate_;
    std::map<std::string, std::shared_ptr<const std::vector<float>>, std::less<>> clips_;
    mutable std::mutex lock_;
    std::vector<Voice> voices_;
    engine::VoiceId lastVoice_ = 0;
    float masterVolume_;
    engine::Vec3 listener_{0.0f};
    engine::Vec3 listenerRight_{1.0f, 0.0f, 0.0f};
};

}  // namespace app
