/*
 * Keeps one random id per data folder: the first call draws it, stores it and reads it back, and
 * later calls only read it. Storing goes through a temporary file that is flushed and then linked
 * to the final name, so a reader finds either no id file or a complete one. Whichever path was
 * taken, the id returned is the one read from the file, which is how processes that start together
 * end up with the same id.
 */
#include "game/online/device_id.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace game {

namespace {

constexpr std::size_t idBytes = 16;

std::string randomId() {
    std::array<unsigned char, idBytes> bytes{};
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop asks for the rest; a call
    // interrupted by a signal is repeated.
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot draw random bytes for the device id: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char byte : bytes) {
        // High half first: the byte 0x3c becomes "3c", so 16 bytes give 32 characters.
        id += hex[byte >> 4];
        id += hex[byte & 0xF];
    }
    return id;
}

bool isId(const std::string& text) {
    if (text.size() != idBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string readId(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the device id file " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    std::string id = content.str();
    // storeId ends the line with a newline; a carriage return is dropped too, but any other extra
    // character makes the id invalid.
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
        id.pop_back();
    if (!isId(id))
        throw std::runtime_error("the device id file " + file.string() +
                                 " is damaged: it should hold an id of 32 hexadecimal characters");
    return id;
}

[[noreturn]] void failWriting(const std::filesystem::path& file, const char* step) {
    throw std::runtime_error("cannot store the device id in " + file.string() + " (" + step +
                             "): " + std::strerror(errno));
}

// Writes the id to a private temporary file and links it into place; linking fails when
// another process stored its id first, and then that id is the one to use.
void storeId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary = file;
    // The id in the name keeps two processes from writing to the same temporary file.
    temporary += ".new-" + id;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) failWriting(temporary, "create");
    const std::string line = id + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // The content must reach the disk before the final name points to it.
    const bool synced = written && ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) {
        ::unlink(temporary.c_str());
        failWriting(temporary, "write");
    }
    const int linked = ::link(temporary.c_str(), file.c_str());
    // Saved because the unlink below may change errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked != 0 && linkError != EEXIST) {
        errno = linkError;
        failWriting(file, "link");
    }
}

}  // namespace

std::filesystem::path DeviceId::fileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "device-id";
}

std::string DeviceId::loadOrCreate(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = fileIn(dataFolder);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        std::filesystem::create_directories(dataFolder, error);
        if (error)
            throw std::runtime_error("cannot create the data folder " + dataFolder.string() + ": " +
                                     error.message());
        // The id drawn here may lose to another process's, so it is not returned directly.
        storeId(file, randomId());
    }
    return readId(file);
}

}  // namespace game
