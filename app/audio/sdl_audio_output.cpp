/*
 * Connects SDL's audio device to a VoiceMixer. The constructor opens the device and starts it once
 * the mixer exists; from then on SDL calls fill() for each block of samples, and fill() has the
 * mixer supply them. installSound() turns a failure to open into a silent mixer instead of an
 * error.
 */
#include "app/audio/sdl_audio_output.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/recording_mixer.h"
#include "engine/platform/log.h"

namespace app {

SdlAudioOutput::SdlAudioOutput(const engine::ClipCatalog& catalog, float masterVolume) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no sound: ") + SDL_GetError());
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;  // about 11 ms: shots sound when they are fired
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // Only the frequency may differ from the request, so fill() can count on stereo floats while
    // the mixer must be built with got.freq. The device opens paused, which leaves room to do that
    // before the first callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("no sound device: " + reason);
    }
    mixer_ = std::make_shared<VoiceMixer>(catalog, got.freq, masterVolume);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    const int count = bytes / static_cast<int>(sizeof(float));
    // mix() adds to what is already there, so the buffer has to start at zero. The clamp below
    // catches loud sums, such as two voices at 0.9 making 1.8.
    std::fill(samples, samples + count, 0.0f);
    if (output->mixer_) output->mixer_->mix(samples, count / 2);
    for (int i = 0; i < count; ++i)
        samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

std::unique_ptr<SdlAudioOutput> installSound(const engine::ClipCatalog& catalog, float masterVolume,
                                             std::function<double()> clock) {
    try {
        auto output = std::make_unique<SdlAudioOutput>(catalog, masterVolume);
        engine::setAudioMixer(output->mixer());
        return output;
    } catch (const std::runtime_error& error) {
        engine::log::warning("playing without sound ({})", error.what());
        engine::setAudioMixer(std::make_shared<engine::RecordingMixer>(catalog, std::move(clock)));
        return nullptr;
    }
}

}  // namespace app
