#pragma once

#include <filesystem>
#include <string>

namespace game {

// The id this device signs in with: 128 random bits as 32 lower-case hexadecimal characters,
// made once and kept in the file "device-id" of the user's data folder. It never comes from a
// hardware serial.
class DeviceId {
  public:
    // The kept id, made and stored first when there is none. Two processes starting at once
    // agree on one id. Throws std::runtime_error naming the file when it cannot be read or
    // written, or when its content is not an id (a damaged file is not silently replaced:
    // that would cut the player off from the account).
    static std::string loadOrCreate(const std::filesystem::path& dataFolder);

    static std::filesystem::path fileIn(const std::filesystem::path& dataFolder);
};

}  // namespace game
