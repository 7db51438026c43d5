#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace server {

// Writes JSON text straight into a string, for the answers of the hot read routes: building
// an nlohmann::json tree first cost more than reading the database. The text is what
// nlohmann::json::dump() prints for the same values (the same escapes, no spaces); members
// come out in the order they are written, so callers that must match a dumped object write
// its keys in sorted order.
class JsonWriter {
  public:
    JsonWriter();
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    // The key of the next member of the open object.
    JsonWriter& key(std::string_view name);
    // Throws std::invalid_argument when the text is not UTF-8.
    JsonWriter& value(std::string_view text);
    JsonWriter& value(std::int64_t number);

    // The text written so far; complete once every object and array is closed.
    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

  private:
    // A comma before every value but the first of its object or array.
    void separate();
    void close(char bracket);
    void string(std::string_view text);

    std::string text_;
    // For each open object or array, '1' once it has a member ('0' before): short enough to
    // need no allocation.
    std::string filled_;
    bool after_key_ = false;
};

}  // namespace server
