#pragma once
// ClipCatalog: the short sounds the game plays, by name, with their length and the kind of
// effect the app synthesises for them (assets/audio/clips.json). Names are the contract
// between scene content (AudioSource::clip) and the mixer.
//
// File format: {"clips": [{"name": "shot", "seconds": 0.12, "kind": "shot"}, ...]}

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ClipInfo {
    std::string name;
    float seconds = 0.0f;
    // The effect family the app synthesises: shot, hit, explosion, nova, powerup, lightning,
    // burn, click, spin, pickup, heal, alarm.
    std::string kind;
};

class ClipCatalog {
  public:
    ClipCatalog() = default;
    // Throws std::invalid_argument for an empty or repeated name, a non-positive length or an
    // unknown kind, naming the clip.
    explicit ClipCatalog(std::vector<ClipInfo> clips);
    // Reads the file; throws std::runtime_error naming the file and what is wrong (unreadable,
    // not JSON, a missing or mistyped field, a bad clip as above).
    static ClipCatalog load(const std::filesystem::path& file);

    const ClipInfo* find(std::string_view name) const;
    const std::vector<ClipInfo>& clips() const { return clips_; }
    bool empty() const { return clips_.empty(); }

    // The effect families the app knows how to make.
    static const std::vector<std::string>& kinds();

  private:
    std::vector<ClipInfo> clips_;
};

}  // namespace engine
