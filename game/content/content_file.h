#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/math.h"

namespace game {

// A designer data file that is missing, unreadable or holds a malformed value. The message
// names the file, the field and what is wrong.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One JSON object of a designer data file, with typed, validated reads. Every failed read
// throws ContentError naming the file and the field's full path ("cards[2].startingDifficulty").
class ContentNode {
  public:
    ContentNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
                std::string file, std::string path);

    bool has(std::string_view key) const;

    int32_t integer(std::string_view key, int32_t min = std::numeric_limits<int32_t>::min(),
                    int32_t max = std::numeric_limits<int32_t>::max()) const;
    float number(std::string_view key, float min = std::numeric_limits<float>::lowest(),
                 float max = std::numeric_limits<float>::max()) const;
    bool boolean(std::string_view key) const;
    // A string; with allowEmpty false an empty text is refused.
    std::string text(std::string_view key, bool allowEmpty = false) const;
    // An object {"r", "g", "b", "a"} of numbers from 0 to 1.
    engine::Vec4 colour(std::string_view key) const;

    ContentNode object(std::string_view key) const;
    // An array of objects; with minCount the array must hold at least that many.
    std::vector<ContentNode> objects(std::string_view key, size_t minCount = 0) const;
    std::vector<int32_t> integers(std::string_view key, int32_t min, int32_t max) const;
    std::vector<std::string> texts(std::string_view key) const;

    // "file: path" of this object, for messages of callers that check more rules.
    std::string where() const;
    // Throws ContentError "file: field 'path.key' <problem>".
    [[noreturn]] void fail(std::string_view key, const std::string& problem) const;

  private:
    const nlohmann::json& field(std::string_view key) const;
    std::string fieldPath(std::string_view key) const;

    std::shared_ptr<const nlohmann::json> document_;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// Reads a JSON object file; throws ContentError naming the file when it is missing, not JSON
// or not an object at the top.
ContentNode loadContentFile(const std::filesystem::path& file);

// The designer data folder: $PRISMFALL_ASSETS when set, else the repository's assets/.
std::filesystem::path assetsDirectory();

}  // namespace game
