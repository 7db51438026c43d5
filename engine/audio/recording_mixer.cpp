/*
 * Stands in for a sound device by appending every play to a list and working out on request
 * whether a voice still sounds. Ids rise with each play and removal keeps the order, so the list
 * stays sorted for the binary search in find(). No step marks a voice as ended when its time is
 * up; sounding() compares the clock each time.
 */
#include "engine/audio/recording_mixer.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

RecordingMixer::RecordingMixer(ClipCatalog catalog, Clock clock, History history)
    : catalog_(std::move(catalog)), clock_(std::move(clock)), history_(history) {}

VoiceId RecordingMixer::play(const SoundRequest& request) {
    if (!catalog_.empty() && !catalog_.find(request.clip)) {
        throw std::invalid_argument(
            fmt::format("sound source \"{}\" plays clip \"{}\", which is not in the catalogue",
                        request.sourceName, request.clip));
    }
    // Forgetting once the list has doubled since the last time keeps it amortised.
    if (history_ == History::soundingOnly && plays_.size() >= 2 * keptAfterForgetting_ + 64)
        forgetEnded();
    // Incremented before use, so the first id is 1. Without a clock the start time is 0, which
    // sounding() never reads.
    plays_.push_back({++lastVoice_, request, clock_ ? clock_() : 0.0, false});
    return lastVoice_;
}

void RecordingMixer::forgetEnded() {
    std::erase_if(plays_, [this](const Play& p) { return !sounding(p); });
    // Sets the next threshold in play(): with 40 plays kept, the next sweep waits for 2 * 40 + 64
    // = 144 entries.
    keptAfterForgetting_ = plays_.size();
}

RecordingMixer::Play* RecordingMixer::find(VoiceId voice) {
    auto at = std::lower_bound(plays_.begin(), plays_.end(), voice,
                               [](const Play& p, VoiceId v) { return p.voice < v; });
    // Forgotten or cleared plays leave gaps, so the entry found may belong to a later voice and
    // its id must be compared.
    return at != plays_.end() && at->voice == voice ? &*at : nullptr;
}

const RecordingMixer::Play* RecordingMixer::find(VoiceId voice) const {
    return const_cast<RecordingMixer*>(this)->find(voice);
}

void RecordingMixer::stop(VoiceId voice) {
    if (Play* p = find(voice)) p->stopped = true;
}

bool RecordingMixer::isPlaying(VoiceId voice) const {
    const Play* p = find(voice);
    return p && sounding(*p);
}

bool RecordingMixer::sounding(const Play& p) const {
    if (p.stopped) return false;
    if (p.request.loop || !clock_) return true;
    const ClipInfo* clip = catalog_.find(p.request.clip);
    // Happens only with an empty catalogue, as play() refuses unknown names otherwise; the voice
    // then sounds until stopped.
    if (!clip) return true;
    // Pitch shortens the clip: 2 seconds at pitch 2 last 1 second. The floor avoids dividing by
    // zero or a negative pitch.
    return clock_() - p.startedAt < clip->seconds / std::max(p.request.pitch, 1e-3f);
}

void RecordingMixer::setVolume(VoiceId voice, float volume) {
    if (Play* p = find(voice)) p->request.volume = volume;
}

// Counts the entries still in the list, so plays dropped by forgetEnded() or clear() are not
// included.
std::size_t RecordingMixer::playCount(std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(
        plays_.begin(), plays_.end(), [&](const Play& p) { return p.request.clip == clip; }));
}

std::size_t RecordingMixer::playCount(std::string_view clip, std::string_view sourceName) const {
    return static_cast<std::size_t>(std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) {
        return p.request.clip == clip && p.request.sourceName == sourceName;
    }));
}

}  // namespace engine
