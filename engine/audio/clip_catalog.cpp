/*
 * Loads the clip list from JSON and looks clips up by name. load() checks the document's shape and
 * field types, then the constructor checks the values, so a list built in code has to meet the
 * same rules as one from a file.
 */
#include "engine/audio/clip_catalog.h"

#include "engine/platform/json_file.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace engine {

const std::vector<std::string>& ClipCatalog::kinds() {
    static const std::vector<std::string> known = {"shot",    "hit",       "explosion", "nova",
                                                   "powerup", "lightning", "burn",      "click",
                                                   "spin",    "pickup",    "heal",      "alarm"};
    return known;
}

ClipCatalog::ClipCatalog(std::vector<ClipInfo> clips) : clips_(std::move(clips)) {
    std::set<std::string, std::less<>> seen;
    // Walks the member, since the parameter has already been moved from.
    for (const ClipInfo& clip : clips_) {
        if (clip.name.empty()) throw std::invalid_argument("audio clip with an empty name");
        if (!seen.insert(clip.name).second)
            throw std::invalid_argument(
                fmt::format("audio clip \"{}\" is listed twice", clip.name));
        // Written as a negated comparison so that NaN fails too; the second test catches infinity.
        if (!(clip.seconds > 0.0f) || !std::isfinite(clip.seconds))
            throw std::invalid_argument(fmt::format(
                "audio clip \"{}\" needs a positive length, not {}", clip.name, clip.seconds));
        const auto& known = kinds();
        if (std::find(known.begin(), known.end(), clip.kind) == known.end())
            throw std::invalid_argument(
                fmt::format("audio clip \"{}\" has unknown kind \"{}\"", clip.name, clip.kind));
    }
}

ClipCatalog ClipCatalog::load(const std::filesystem::path& file) {
    return readJsonFile(file, "clip catalogue", [](const nlohmann::json& document) {
        if (!document.is_object() || !document.contains("clips") || !document["clips"].is_array())
            throw std::invalid_argument("expected an object with a \"clips\" array");
        std::vector<ClipInfo> clips;
        std::size_t index = 0;
        for (const nlohmann::json& entry : document["clips"]) {
            // Captures index by reference, so messages give the current entry, counted from 0. The
            // presence check comes before entry[name] because indexing a const JSON object needs
            // an existing key.
            const auto field = [&](const char* name) -> const nlohmann::json& {
                if (!entry.is_object() || !entry.contains(name))
                    throw std::invalid_argument(fmt::format("clip {} has no \"{}\"", index, name));
                return entry[name];
            };
            const nlohmann::json& name = field("name");
            const nlohmann::json& seconds = field("seconds");
            const nlohmann::json& kind = field("kind");
            // Any JSON number will do for the length, so 1 is as good as 1.0.
            if (!name.is_string() || !seconds.is_number() || !kind.is_string())
                throw std::invalid_argument(fmt::format(
                    "clip {} needs a text \"name\", a number \"seconds\" and a text \"kind\"",
                    index));
            clips.push_back(
                {name.get<std::string>(), seconds.get<float>(), kind.get<std::string>()});
            ++index;
        }
        // Constructed inside the callback, so a repeated name or bad length is reported the same
        // way as a malformed document.
        return ClipCatalog(std::move(clips));
    });
}

// Scans in list order. The result points into clips_, so it must not be kept beyond the
// catalogue's life or across an assignment to it.
const ClipInfo* ClipCatalog::find(std::string_view name) const {
    for (const ClipInfo& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

}  // namespace engine
