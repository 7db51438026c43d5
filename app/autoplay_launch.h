#pragma once

#include <filesystem>
#include <memory>

#include "app/command_line.h"

namespace app {

class Autoplay;
struct GameInstance;
struct InputRecord;

// What the program does around a game when the bot plays it or a record is replayed: a fresh
// player of its own (stored preferences, device id and embedded database in a temporary
// folder, removed afterwards), the seed the session plays with, and backend answers delivered
// in step with the frames, so that the same seed and input give the same run.
class AutoplayLaunch {
  public:
    // Reads the record to replay, if any. Throws std::runtime_error naming the file and line
    // of a record that cannot be played, or a folder that cannot be made.
    explicit AutoplayLaunch(const AppOptions& options);
    ~AutoplayLaunch();
    AutoplayLaunch(const AutoplayLaunch&) = delete;
    AutoplayLaunch& operator=(const AutoplayLaunch&) = delete;

    bool active() const { return active_; }
    // The options to make the game with (the session's seed set).
    const AppOptions& options() const { return options_; }
    // The fresh player's folder; empty when not active.
    const std::filesystem::path& folder() const { return folder_; }

    // Attaches the session to the game before it starts; nullptr when not active.
    std::unique_ptr<Autoplay> attach(GameInstance& game) const;

  private:
    AppOptions options_;
    bool active_ = false;
    std::shared_ptr<const InputRecord> record_;
    std::filesystem::path folder_;
};

}  // namespace app
