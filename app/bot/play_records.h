#pragma once
// What the bot writes about its play: one record per level and one per run, as JSON lines in
// the report folder (levels.jsonl, runs.jsonl), and one progress line per level.

#include <cstdint>
#include <map>
#include <string>

namespace app {

// The player's stat sheet as a level starts.
struct SheetValues {
    std::int32_t maxHealth = 0;
    std::int32_t damagePerBullet = 0;
    std::int32_t armor = 0;
    std::int32_t dotArmor = 0;
    std::int32_t speed = 0;
    std::int32_t atkSpeed = 0;
};

struct LevelRecord {
    std::int32_t run = 0;    // 1, 2, ... in the order played
    std::int32_t level = 0;  // levels cleared in the run before this one
    std::int32_t difficulty = 0;
    // "cleared" (the exit had opened), "died", or "stopped" (the session ended or gave the level
    // up first).
    std::string outcome;
    double seconds = 0.0;  // game time from the level's start to its end
    std::int32_t healthLeft = 0;
    std::int32_t maxHealth = 0;
    std::int32_t kills = 0;
    std::int32_t money = 0;        // the run's money as the level ended
    std::int32_t moneyEarned = 0;  // of it, earned in this level
    std::int32_t items = 0;        // equipment windows opened by finds
    std::int32_t protocols = 0;    // protocol windows opened by finds
    bool revived = false;
    // Hit points taken from enemies by enemy kind, and lost by the player by the kind of the
    // enemy nearest to it at that moment ("none" with no enemy alive, e.g. a late burn).
    std::map<std::string, std::int64_t> damageDealt;
    std::map<std::string, std::int64_t> damageTaken;
    SheetValues sheet;
};

struct RunRecord {
    std::int32_t run = 0;
    std::uint32_t seed = 0;
    std::int32_t startDifficulty = 0;
    std::int32_t levels = 0;          // levels played
    std::int32_t cleared = 0;         // of them, cleared
    std::int32_t lastDifficulty = 0;  // of the last level played
    std::string outcome;              // the last level's outcome
    double seconds = 0.0;
    std::int32_t kills = 0;
    std::int32_t money = 0;
    bool revived = false;
};

std::string toJsonLine(const LevelRecord& record);
std::string toJsonLine(const RunRecord& record);
// "run 1  level 2  difficulty 3  cleared  71.2 s  health 180/240  kills 12  money 17"
std::string progressLine(const LevelRecord& record);

}  // namespace app
