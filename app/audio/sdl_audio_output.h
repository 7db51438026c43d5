#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "app/audio/voice_mixer.h"
#include "engine/audio/clip_catalog.h"

namespace app {

// The sound device: opens SDL's default output (stereo floats) and has it pull from a
// VoiceMixer. Closing stops the device's thread before the mixer goes.
class SdlAudioOutput {
  public:
    // Throws std::runtime_error with SDL's reason when no device opens.
    SdlAudioOutput(const engine::ClipCatalog& catalog, float masterVolume);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    const std::shared_ptr<VoiceMixer>& mixer() const { return mixer_; }

  private:
    static void fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::shared_ptr<VoiceMixer> mixer_;
};

// The process's mixer for a windowed run: the sound device when one opens, otherwise silence
// with one warning (a mixer that plays nothing but keeps each clip's length on `clock`).
// Installs it with engine::setAudioMixer and returns the device (null when silent).
std::unique_ptr<SdlAudioOutput> installSound(const engine::ClipCatalog& catalog, float masterVolume,
                                             std::function<double()> clock);

}  // namespace app
