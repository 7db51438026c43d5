/*
 * Holds the process's mixer in a function-local static, built on first use, so audioMixer() works
 * before any setup.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/recording_mixer.h"

#include <utility>

namespace engine {

namespace {

std::shared_ptr<AudioMixer>& installed() {
    static std::shared_ptr<AudioMixer> mixer = std::make_shared<RecordingMixer>();
    return mixer;
}

}  // namespace

AudioMixer& audioMixer() {
    return *installed();
}

std::shared_ptr<AudioMixer> setAudioMixer(std::shared_ptr<AudioMixer> mixer) {
    // Keeps the stored pointer non-null, since audioMixer() dereferences it unchecked.
    if (!mixer) mixer = std::make_shared<RecordingMixer>();
    return std::exchange(installed(), std::move(mixer));
}

}  // namespace engine
