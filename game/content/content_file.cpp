/*
 * Reads designer data files as JSON and hands out checked values, so that a bad file stops with a
 * message saying where the fault lies. loadContentFile parses the text into one document and
 * returns a node for its top object; object() and objects() then give nodes for nested objects,
 * each with a longer path. The typed reads go through field(), check what they find and end in
 * fail() when a check does not hold. Nodes share ownership of the document and point into it, so a
 * nested node stays valid after its parent node is gone.
 */
#include "game/content/content_file.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace game {

ContentNode::ContentNode(std::shared_ptr<const nlohmann::json> document,
                         const nlohmann::json* value, std::string file, std::string path)
    : document_(std::move(document)),
      value_(value),
      file_(std::move(file)),
      path_(std::move(path)) {}

// Tells only whether the key is there: a key holding null counts as present, and a typed read of
// it then fails on its type.
bool ContentNode::has(std::string_view key) const {
    return value_->contains(key);
}

// The top object has an empty path, so its fields go without a leading dot: "cards" at the top,
// "cards[2].title" further down.
std::string ContentNode::fieldPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string ContentNode::where() const {
    return path_.empty() ? file_ : file_ + ": " + path_;
}

void ContentNode::fail(std::string_view key, const std::string& problem) const {
    throw ContentError(file_ + ": field '" + fieldPath(key) + "' " + problem);
}

// The reference points into the shared document, not to a copy, so object() may keep its address.
// fail() never returns, so end() is not dereferenced.
const nlohmann::json& ContentNode::field(std::string_view key) const {
    const auto found = value_->find(key);
    if (found == value_->end()) fail(key, "is missing");
    return *found;
}

int32_t ContentNode::integer(std::string_view key, int32_t min, int32_t max) const {
    const auto& value = field(key);
    // A number written with a fraction, even 3.0, is stored as floating point and refused here.
    if (!value.is_number_integer()) fail(key, "must be an integer, got " + value.dump());
    // Read as 64 bits before the range check, so 3000000000 is reported as outside the range
    // instead of being cut down to a wrong 32-bit value.
    const auto number = value.get<int64_t>();
    if (number < min || number > max)
        fail(key, "is " + std::to_string(number) + ", outside " + std::to_string(min) + "-" +
                      std::to_string(max));
    return static_cast<int32_t>(number);
}

float ContentNode::number(std::string_view key, float min, float max) const {
    const auto& value = field(key);
    // Whole numbers pass too, so a designer may write 2 for 2.0.
    if (!value.is_number()) fail(key, "must be a number, got " + value.dump());
    const auto number = value.get<double>();
    if (number < min || number > max)
        fail(key,
             "is " + value.dump() + ", outside " + std::to_string(min) + "-" + std::to_string(max));
    return static_cast<float>(number);
}

engine::Vec4 ContentNode::colour(std::string_view key) const {
    const ContentNode c = object(key);
    return {c.number("r", 0.0f, 1.0f), c.number("g", 0.0f, 1.0f), c.number("b", 0.0f, 1.0f),
            c.number("a", 0.0f, 1.0f)};
}

bool ContentNode::boolean(std::string_view key) const {
    const auto& value = field(key);
    if (!value.is_boolean()) fail(key, "must be true or false, got " + value.dump());
    return value.get<bool>();
}

std::string ContentNode::text(std::string_view key, bool allowEmpty) const {
    const auto& value = field(key);
    if (!value.is_string()) fail(key, "must be a string, got " + value.dump());
    auto result = value.get<std::string>();
    if (result.empty() && !allowEmpty) fail(key, "must not be empty");
    return result;
}

ContentNode ContentNode::object(std::string_view key) const {
    const auto& value = field(key);
    if (!value.is_object()) fail(key, "must be an object, got " + value.dump());
    return ContentNode(document_, &value, file_, fieldPath(key));
}

std::vector<ContentNode> ContentNode::objects(std::string_view key, size_t minCount) const {
    const auto& value = field(key);
    if (!value.is_array()) fail(key, "must be an array, got " + value.dump());
    if (value.size() < minCount)
        fail(key, "holds " + std::to_string(value.size()) + " entries; at least " +
                      std::to_string(minCount) + " are needed");
    std::vector<ContentNode> result;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string entry = fieldPath(key) + "[" + std::to_string(i) + "]";
        // Throws directly because entry already holds the full path; fail() would put this node's
        // path in front a second time.
        if (!value[i].is_object())
            throw ContentError(file_ + ": field '" + entry + "' must be an object, got " +
                               value[i].dump());
        result.emplace_back(document_, &value[i], file_, entry);
    }
    return result;
}

std::vector<int32_t> ContentNode::integers(std::string_view key, int32_t min, int32_t max) const {
    const auto& value = field(key);
    if (!value.is_array()) fail(key, "must be an array, got " + value.dump());
    std::vector<int32_t> result;
    for (size_t i = 0; i < value.size(); ++i) {
        // Relative to this node, unlike in objects(), because fail() adds the node's own path.
        const std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
        if (!value[i].is_number_integer() || value[i].get<int64_t>() < min ||
            value[i].get<int64_t>() > max)
            fail(entry, "must be an integer in " + std::to_string(min) + "-" + std::to_string(max) +
                            ", got " + value[i].dump());
        result.push_back(value[i].get<int32_t>());
    }
    return result;
}

std::vector<std::string> ContentNode::texts(std::string_view key) const {
    const auto& value = field(key);
    if (!value.is_array()) fail(key, "must be an array, got " + value.dump());
    std::vector<std::string> result;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_string())
            fail(std::string(key) + "[" + std::to_string(i) + "]",
                 "must be a string, got " + value[i].dump());
        result.push_back(value[i].get<std::string>());
    }
    return result;
}

ContentNode loadContentFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be opened");
    // With exceptions off, a syntax error gives a discarded value rather than the library's own
    // exception, so callers meet a ContentError with the file's name.
    auto document = std::make_shared<nlohmann::json>(
        nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false));
    if (document->is_discarded()) throw ContentError(file.string() + ": is not valid JSON");
    if (!document->is_object())
        throw ContentError(file.string() + ": must hold a JSON object at the top");
    // Taken before the move below, which leaves document empty.
    const nlohmann::json* root = document.get();
    return ContentNode(std::move(document), root, file.string(), "");
}

std::filesystem::path assetsDirectory() {
    // A variable that is set but empty counts as unset and falls back to the built-in folder.
    if (const char* configured = std::getenv("PRISMFALL_ASSETS"); configured && *configured)
        return configured;
    return PRISMFALL_ASSETS_DIR;
}

}  // namespace game
