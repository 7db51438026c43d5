#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace game {

// The player's unlocked skins and the selected skin, and their skins string: one character per
// skin in order, "1" unlocked and "0" locked.
class PersistantData : public engine::Behaviour {
  public:
    // One unlocked flag per skin; the number of skins is a scene value.
    std::vector<bool> allPlayserSkins;
    int32_t currentSkin = 0;

    // The instance last enabled (one on an object being destroyed does not take over).
    static inline engine::Ref<PersistantData> pd;

    std::string SkinsDataToString() const;
    // Sets skin i unlocked when character i's digit is above 0. Throws std::invalid_argument
    // quoting the text when it holds a non-digit or more characters than there are skins.
    void SkinsStringToData(const std::string& skinsIn);

    void onEnable() override;
};

}  // namespace game
