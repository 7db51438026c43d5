/*
 * Plays synthesised clips by adding their samples into the sound device's buffer. The constructor
 * makes the clips, play() adds a voice that shares one of them, and mix() moves each voice along
 * its clip and drops those that have ended. Voices, listener and master volume are shared between
 * threads under lock_; the clips need no lock because they don't change after construction.
 */
#include "app/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/audio/sound_synth.h"

namespace app {

VoiceMixer::VoiceMixer(const engine::ClipCatalog& catalog, int sampleRate, float masterVolume)
    : sampleRate_(sampleRate), masterVolume_(std::clamp(masterVolume, 0.0f, 1.0f)) {
    for (const engine::ClipInfo& clip : catalog.clips()) {
        clips_.emplace(clip.name, std::make_shared<const std::vector<float>>(synthesiseEffect(
                                      clip.kind, clip.seconds, clip.name, sampleRate)));
    }
}

engine::VoiceId VoiceMixer::play(const engine::SoundRequest& request) {
    auto clip = clips_.find(request.clip);
    if (clip == clips_.end()) {
        throw std::invalid_argument("sound source '" + request.sourceName + "' plays clip '" +
                                    request.clip + "', which is not in the catalogue");
    }
    Voice voice;
    voice.samples = clip->second;
    // The floor keeps every voice moving forward, so one that doesn't loop does reach its end.
    voice.pitch = std::clamp(request.pitch, 0.05f, 8.0f);
    voice.volume = std::clamp(request.volume, 0.0f, 1.0f);
    voice.loop = request.loop;
    voice.spatialBlend = std::clamp(request.spatialBlend, 0.0f, 1.0f);
    voice.at = request.position;
    std::lock_guard guard(lock_);
    voice.id = ++lastVoice_;
    voices_.push_back(std::move(voice));
    return lastVoice_;
}

void VoiceMixer::stop(engine::VoiceId voice) {
    std::lock_guard guard(lock_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

// A voice counts as playing until it is stopped or mix() removes it, since its place in voices_ is
// all that is checked.
bool VoiceMixer::isPlaying(engine::VoiceId voice) const {
    std::lock_guard guard(lock_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::setVolume(engine::VoiceId voice, float volume) {
    std::lock_guard guard(lock_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void VoiceMixer::setListener(engine::Vec3 position, engine::Vec3 right) {
    std::lock_guard guard(lock_);
    listener_ = position;
    float length = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
    // A vector too short to have a direction is replaced by the x axis, which avoids a division by
    // zero.
    listenerRight_ = length > 1e-6f ? right / length : engine::Vec3(1.0f, 0.0f, 0.0f);
}

void VoiceMixer::setMasterVolume(float volume) {
    std::lock_guard guard(lock_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Reads the listener and master volume, so the caller must hold lock_, as mix() does.
void VoiceMixer::gainsFor(const Voice& voice, float& left, float& right) const {
    float gain = voice.volume * masterVolume_;
    float pan = 0.0f;  // -1 left .. 1 right
    if (voice.spatialBlend > 0.0f) {
        engine::Vec3 offset = voice.at - listener_;
        float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        float fade = kHalfVolumeDistance / (kHalfVolumeDistance + distance);
        // At distance 12 the fade is 0.5, so a blend of 1 halves the gain and a blend of 0.5
        // leaves 0.75 of it.
        gain *= 1.0f - voice.spatialBlend + voice.spatialBlend * fade;
        if (distance > 1e-4f) {
            float side = (offset.x * listenerRight_.x + offset.y * listenerRight_.y +
                          offset.z * listenerRight_.z) /
                         distance;
            pan = side * voice.spatialBlend;
        }
    }
    // Constant-power panning: centred sounds keep their loudness.
    float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // The factor is the square root of 2: in the centre both sides come to 1 times the gain, and
    // fully right gives 0 and about 1.41.
    left = gain * std::cos(angle) * 1.41421356f;
    right = gain * std::sin(angle) * 1.41421356f;
}

void VoiceMixer::mix(float* out, int frames) {
    std::lock_guard guard(lock_);
    for (Voice& voice : voices_) {
        float left = 0.0f, right = 0.0f;
        gainsFor(voice, left, right);
        const std::vector<float>& samples = *voice.samples;
        const auto length = static_cast<double>(samples.size());
        for (int frame = 0; frame < frames; ++frame) {
            if (voice.position >= length) {
                if (!voice.loop) break;
                // fmod keeps the fraction across the loop point: in a clip of 100 samples,
                // position 100.5 becomes 0.5.
                voice.position = std::fmod(voice.position, length);
            }
            auto index = static_cast<size_t>(voice.position);
            double fraction = voice.position - static_cast<double>(index);
            // Interpolates between neighbours: position 2.25 takes 0.75 of sample 2 and 0.25 of
            // sample 3. After the last sample, a loop blends into its first and any other voice
            // into silence.
            float next =
                index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
            float sample = static_cast<float>(samples[index] * (1.0 - fraction) + next * fraction);
            out[frame * 2] += sample * left;
            out[frame * 2 + 1] += sample * right;
            voice.position += voice.pitch;
        }
    }
    // Removal waits until the loop over voices_ is over, because erasing inside it would
    // invalidate the iteration. Looping voices leave only through stop().
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.samples->size());
    });
}

}  // namespace app
