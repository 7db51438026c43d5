/*
 * Turns level and run records into text, as JSON lines for the report files and as a plain
 * progress line for people. Each function only reads the record it is given and keeps nothing
 * between calls. nlohmann::json sorts an object's keys, so they come out alphabetically rather
 * than in the order listed here.
 */
#include "app/bot/play_records.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace app {
namespace {

// Seconds to the millisecond, so that records of the same play compare equal as text.
double milliseconds(double seconds) {
    // Rounds to the nearest thousandth: 71.23456 becomes 71234.56, then 71235, then 71.235.
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

std::string toJsonLine(const LevelRecord& r) {
    const nlohmann::json sheet = {
        {"maxHealth", r.sheet.maxHealth}, {"damagePerBullet", r.sheet.damagePerBullet},
        {"armor", r.sheet.armor},         {"dotArmor", r.sheet.dotArmor},
        {"speed", r.sheet.speed},         {"atkSpeed", r.sheet.atkSpeed}};
    // The two damage maps become nested objects keyed by enemy kind, and an empty map is written
    // as {}.
    const nlohmann::json line = {{"run", r.run},
                                 {"level", r.level},
                                 {"difficulty", r.difficulty},
                                 {"outcome", r.outcome},
                                 {"seconds", milliseconds(r.seconds)},
                                 {"healthLeft", r.healthLeft},
                                 {"maxHealth", r.maxHealth},
                                 {"kills", r.kills},
                                 {"money", r.money},
                                 {"moneyEarned", r.moneyEarned},
                                 {"items", r.items},
                                 {"protocols", r.protocols},
                                 {"revived", r.revived},
                                 {"damageDealt", r.damageDealt},
                                 {"damageTaken", r.damageTaken},
                                 {"sheet", sheet}};
    // dump() without an indent puts no line break in the text or after it, so whoever writes the
    // file has to end the line. It throws if a string is not valid UTF-8.
    return line.dump();
}

std::string toJsonLine(const RunRecord& r) {
    const nlohmann::json line = {{"run", r.run},
                                 {"seed", r.seed},
                                 {"startDifficulty", r.startDifficulty},
                                 {"levels", r.levels},
                                 {"cleared", r.cleared},
                                 {"lastDifficulty", r.lastDifficulty},
                                 {"outcome", r.outcome},
                                 {"seconds", milliseconds(r.seconds)},
                                 {"kills", r.kills},
                                 {"money", r.money},
                                 {"revived", r.revived}};
    return line.dump();
}

std::string progressLine(const LevelRecord& r) {
    // Takes the seconds unrounded, since the format itself cuts them to one decimal.
    return fmt::format(
        "run {}  level {}  difficulty {}  {}  {:.1f} s  health {}/{}  kills {}  "
        "money {}",
        r.run, r.level, r.difficulty, r.outcome, r.seconds, r.healthLeft, r.maxHealth, r.kills,
        r.money);
}

}  // namespace app
