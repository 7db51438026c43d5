#pragma once
// RecordingMixer: the headless mixer. It plays nothing and remembers every play, so tests and
// bots can assert "played once". With a catalogue, a voice ends when its clip's length has
// passed on the given clock (looping voices play until stopped) and an unknown clip name
// throws; without a clock, voices play until stopped. A long headless session (the program's
// headless mode, the bot) keeps only the plays still sounding, so that its memory and the cost
// of each look-up stay flat however long it runs.

#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_catalog.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class RecordingMixer : public AudioMixer {
  public:
    // Seconds from any fixed origin (e.g. the runtime's game time).
    using Clock = std::function<double()>;

    enum class History { everyPlay, soundingOnly };

    RecordingMixer() = default;
    RecordingMixer(ClipCatalog catalog, Clock clock, History history = History::everyPlay);

    VoiceId play(const SoundRequest& request) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;

    struct Play {
        VoiceId voice = 0;
        SoundRequest request;
        double startedAt = 0.0;
        bool stopped = false;
    };
    // Every play so far (with History::soundingOnly: at least those still sounding), oldest
    // first.
    const std::vector<Play>& plays() const { return plays_; }
    // How often the clip was played (by any source, or by the named source only).
    std::size_t playCount(std::string_view clip) const;
    std::size_t playCount(std::string_view clip, std::string_view sourceName) const;
    void clear() { plays_.clear(); }

  private:
    Play* find(VoiceId voice);
    const Play* find(VoiceId voice) const;
    bool sounding(const Play& play) const;
    void forgetEnded();

    ClipCatalog catalog_;
    Clock clock_;
    History history_ = History::everyPlay;
    std::vector<Play> plays_;  // rising voice ids
    std::size_t keptAfterForgetting_ = 0;
    VoiceId lastVoice_ = 0;
};

}  // namespace engine
