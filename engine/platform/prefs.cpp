/*
 * Loads a flat JSON object into a map when constructed, serves reads and changes from that map,
 * and writes it back only on request. Loading is all or nothing: one unsuitable value leaves the
 * store empty and gets the file renamed out of the way. Saving goes through a temporary file that
 * is flushed and then renamed over the real one, so an interrupted save leaves the earlier file in
 * place.
 */
#include "engine/platform/prefs.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// Appends the time in whole seconds since the epoch, so prefs.json becomes something like
// prefs.json.corrupt-1700000000 in the same folder.
std::filesystem::path asideName(const std::filesystem::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return std::filesystem::path(file.string() + ".corrupt-" + std::to_string(stamp));
}

// Writes all of `text` to a new file and flushes it to the disk.
bool writeDurably(const std::filesystem::path& path, const std::string& text, std::string& why) {
    // Mode 0600 lets only the owner read or write the file, and O_TRUNC discards what an earlier
    // failed save may have left under this name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    // One write call may take only part of the data, so the loop goes on from the count reached so
    // far.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // A signal interrupted the call before anything was written; trying again is enough.
            if (errno == EINTR) continue;
            // The reason is taken before close, which may change errno.
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the caller renames the file; otherwise a crash could
    // leave the new name on incomplete contents.
    if (::fsync(fd) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only here.
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path Prefs::defaultFile() {
    return dataFolder() / "prefs.json";
}

void Prefs::load() {
    std::error_code error;
    // The error_code overload does not throw; a check that fails counts as a missing file.
    if (!std::filesystem::exists(file_, error)) {
        log::warning("no stored preferences at {}: starting with none", file_.string());
        return;
    }
    if (!std::filesystem::is_regular_file(file_, error)) {
        log::warning("stored preferences at {} are not a file: starting with none", file_.string());
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // Only a real read error stops here. An empty file gets past this check, fails to parse below
    // and is treated as corrupt.
    if (!in || text.bad()) {
        log::warning("cannot read stored preferences at {}: starting with none", file_.string());
        return;
    }
    std::string problem;
    // Values are gathered in a local map, so a bad one found halfway leaves none of the earlier
    // ones in the store.
    std::map<std::string, Value, std::less<>> loaded;
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = "it is not a JSON object";
    } else {
        for (const auto& [key, value] : doc.items()) {
            if (value.is_string()) {
                loaded.emplace(key, value.get<std::string>());
            } else if (value.is_number_integer() &&
                       value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                       value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
                loaded.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
            } else {
                // Fractions, booleans, nulls, arrays and nested objects end up here, as does an
                // integer such as 3000000000.
                problem = "the value of '" + key + "' is neither a string nor a 32-bit integer";
                break;
            }
        }
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    const std::filesystem::path aside = asideName(file_);
    // Moving the file keeps the next save from overwriting it. If the move fails, the file stays
    // where it is and loading still ends with an empty store.
    std::filesystem::rename(file_, aside, error);
    if (error) {
        log::warning(
            "stored preferences at {} are corrupt ({}) and could not be moved aside "
            "({}): starting with none",
            file_.string(), problem, error.message());
    } else {
        log::warning("stored preferences at {} are corrupt ({}): moved to {}, starting with none",
                     file_.string(), problem, aside.string());
    }
}

bool Prefs::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::int32_t Prefs::getInt(std::string_view key, std::int32_t fallback) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the variant holds the other type, which leads to the warning and the
    // fallback.
    if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
    log::warning("stored preference '{}' holds a string, not an integer", key);
    return fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    log::warning("stored preference '{}' holds an integer, not a string", key);
    return std::string(fallback);
}

void Prefs::setInt(std::string_view key, std::int32_t value) {
    // Replaces any earlier value, even one of the other type.
    values_.insert_or_assign(std::string(key), value);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Prefs::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

void Prefs::removeAll() {
    values_.clear();
}

bool Prefs::save() const {
    // Made an object explicitly so that an empty store is written as {}; a default value would be
    // written as null, which load() rejects.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        std::visit([&doc, &name = key](const auto& v) { doc[name] = v; }, value);
    }
    const std::string text = doc.dump(2) + "\n";
    std::error_code error;
    // The folder may not exist before the first save.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    if (error) {
        log::error("cannot save stored preferences to {}: {}", file_.string(), error.message());
        return false;
    }
    // Lies next to the target, since a rename is atomic only within one file system. The process
    // id keeps two running programs from sharing a temporary file.
    const std::filesystem::path temporary(file_.string() + ".tmp-" + std::to_string(::getpid()));
    std::string why;
    if (!writeDurably(temporary, text, why)) {
        // Removes a partly written file; the reason to log is already held in why.
        std::filesystem::remove(temporary, error);
        log::error("cannot save stored preferences to {}: {}", file_.string(), why);
        return false;
    }
    std::filesystem::rename(temporary, file_, error);
    if (error) {
        // A separate error code, so that the cleanup does not overwrite the reason the rename
        // failed.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        log::error("cannot save stored preferences to {}: {}", file_.string(), error.message());
        return false;
    }
    return true;
}

}  // namespace engine
