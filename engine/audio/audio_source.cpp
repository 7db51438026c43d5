/*
 * Plays a clip as one voice on the process's mixer. play() copies the settings into a request and
 * keeps the returned id, through which the other calls reach the voice; id 0 means there is none.
 */
#include "engine/audio/audio_source.h"

#include "engine/platform/log.h"
#include "engine/scene/object.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::setVolume(float volume) {
    // std::clamp would let NaN through, so non-finite values become silence; even +infinity gives
    // 0, not 1.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (voice_) audioMixer().setVolume(voice_, volume_);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::debug("sound source on \"{}\" is not active; \"{}\" not played", object().name(),
                   clip);
        return;
    }
    if (clip.empty()) {
        log::warning("sound source on \"{}\" has no clip to play", object().name());
        return;
    }
    // Must precede the new play: once voice_ is overwritten, the old voice could no longer be
    // stopped from here.
    stop();
    SoundRequest request;
    request.clip = clip;
    request.volume = volume_;
    request.pitch = pitch;
    request.loop = loop;
    request.spatialBlend = spatialBlend;
    request.position = transform().position();
    request.sourceName = object().name();
    voice_ = audioMixer().play(request);
}

void AudioSource::stop() {
    if (voice_) audioMixer().stop(voice_);
    voice_ = 0;
}

bool AudioSource::playing() const {
    return voice_ != 0 && audioMixer().isPlaying(voice_);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace engine
