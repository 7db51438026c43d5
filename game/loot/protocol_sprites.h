#pragma once

#include <string>
#include <vector>

namespace game {

// The protocol icons by image index, stored by the protocol manager of the main menu (and by
// the level scene, for runs started without it); drops, the window and the manager read them.
// Process-wide.
struct protocolSprites {
    static inline std::vector<std::string> sprites;

    static void reset() { sprites.clear(); }
};

}  // namespace game
