/*
 * Converts the unlocked flags to and from their digit string, and makes the instance enabled last
 * the one reached through pd.
 */
#include "game/online/persistant_data.h"

#include <stdexcept>

#include "engine/scene/object.h"

namespace game {

void PersistantData::onEnable() {
    if (!object().destroying()) pd = this;
}

std::string PersistantData::SkinsDataToString() const {
    std::string skins;
    skins.reserve(allPlayserSkins.size());
    for (const bool unlocked : allPlayserSkins)
        skins += unlocked ? '1' : '0';
    return skins;
}

void PersistantData::SkinsStringToData(const std::string& skinsIn) {
    if (skinsIn.size() > allPlayserSkins.size())
        throw std::invalid_argument("skins \"" + skinsIn + "\" has " +
                                    std::to_string(skinsIn.size()) + " characters for " +
                                    std::to_string(allPlayserSkins.size()) + " skins");
    // The whole text is checked before the first flag changes, so a throw leaves the flags as they
    // were.
    for (const char c : skinsIn)
        if (c < '0' || c > '9')
            throw std::invalid_argument("skins \"" + skinsIn + "\" holds '" + std::string(1, c) +
                                        "', not a digit");
    // A shorter text sets just the leading flags: "10" for three skins leaves the third untouched.
    for (size_t i = 0; i < skinsIn.size(); ++i)
        allPlayserSkins[i] = skinsIn[i] > '0';
}

}  // namespace game
