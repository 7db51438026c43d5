#pragma once
// Prefs: the stored preferences, string keys with integer or string values. Changes are kept in
// memory until save(), which writes the whole store atomically (temporary file + rename).
// A missing, unreadable or corrupt file gives an empty store and one logged warning; a corrupt
// file is moved aside (to "<file>.corrupt-<time>") for inspection.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
  public:
    // Reads `file` (see above); never throws for a bad file.
    explicit Prefs(std::filesystem::path file);
    // prefs.json in the user's data folder.
    static std::filesystem::path defaultFile();

    bool has(std::string_view key) const;
    // The stored integer, or `fallback` when the key is absent or holds a string.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    // The stored string, or `fallback` when the key is absent or holds an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    // Deletes one key; false when it was not there.
    bool remove(std::string_view key);
    void removeAll();

    // Writes the store. On failure logs an error naming the file and returns false (the
    // previous file stays intact).
    bool save() const;

    const std::filesystem::path& file() const { return file_; }

  private:
    using Value = std::variant<std::int32_t, std::string>;

    void load();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
