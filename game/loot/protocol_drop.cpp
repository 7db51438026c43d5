/*
 * Rolls a protocol as the drop awakes, then each update arms or disarms the trigger and waits for
 * the body to come to rest. The first valid contact stores the player, which both blocks further
 * contacts and tells onDestroy whom to release. The rolled item passes to the protocol window
 * together with the drop object.
 */
#include "game/loot/protocol_drop.h"

#include <algorithm>
#include <stdexcept>

#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/loot/pickup_hold.h"
#include "game/loot/protocol_sprites.h"
#include "game/loot/protocol_window.h"
#include "game/online/inventory_item_stats.h"
#include "rules/protocol_rules.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 4> kindNames = {
    "Longetivity Protocol", "Offensive Protocol", "Fortification Protocol", "Immunity Protocol"};
constexpr std::array<std::string_view, 6> tierPrefixes = {"",        "Lite ",     "Improved ",
                                                          "Stable ", "Superior ", "Supercharged "};

}  // namespace

// The trigger is off until the first update has asked whether the level is clear, so a drop
// created on top of the player is not taken at once.
void protocolDrop::awake() {
    const std::string where = "protocolDrop on '" + object().name() + "': ";
    col = getComponent<engine::SphereCollider>();
    if (!col) throw std::invalid_argument(where + "the drop has no trigger sphere");
    col->setEnabled(false);
    rb = getComponent<engine::RigidBody>();
    if (!rb) throw std::invalid_argument(where + "the drop has no physics body");
    randomize();
}

// The upper bound of range is exclusive, so imageIndex is a valid position in the sprite list. The
// difficulty is raised to at least 1, so a modifier of 0 still gives a level 1 protocol.
void protocolDrop::randomize() {
    engine::Random& random = runtime().random();
    const int32_t imageIndex = random.range(0, static_cast<int>(protocolSprites::sprites.size()));
    const int32_t level = std::clamp(gameManager::difficultyModifier, 1, 999999999);
    // Stats 0-3 are the main stats, 4-8 the secondary ones, as in the item data string.
    rules::ProtocolRoll roll{imageIndex, {}};
    // Each secondary stat has a one in three chance of being 1, independently of the others.
    for (size_t i = 4; i < roll.stats.size(); ++i)
        roll.stats[i] = random.range(0, 3) == 0 ? 1 : 0;
    // One of the four main stats gets 1 or 2 and the rest stay 0: kind 2 with a roll of 1 gives 0,
    // 0, 1, 0.
    const int32_t kind = random.range(0, 4);
    roll.stats[static_cast<size_t>(kind)] = random.range(1, 3);
    const auto& s = roll.stats;
    loot = std::make_shared<inventoryItemStats>(rules::protocolName(roll), imageIndex, level,
                                                rules::newProtocol, s[0], s[1], s[2], s[3], s[4],
                                                s[5], s[6], s[7], s[8]);
}

void protocolDrop::update() {
    // Evaluated anew every update, so enemies that appear later disarm the drop again.
    col->setEnabled(pickupHold::levelClear() && !pickupHold::findWindowOpen());
    timer_ += runtime().time().deltaTime();
    // A body that has not begun to fall also has zero velocity; the timer keeps it from being
    // settled in mid-air. After settling, rb is empty and the test ends at once.
    if (rb && engine::approxEqual(rb->velocity(), engine::Vec3{0.0f}) && timer_ > settleSeconds)
        pickupHold::settle(*this, rb);
}

void protocolDrop::onTriggerEnter(engine::Collider& other) {
    // Held once: a second collider of the player in the same step changes nothing; a drop
    // already taken holds nobody; one touched in the step another find's window opened in
    // waits for that window to close.
    if (player || object().destroying() || pickupHold::findWindowOpen()) return;
    player = pickupHold::holdToucher(other);
    if (!player) return;
    protocolWindow* window = gameManager::protocolWindow.get();
    if (!window)
        throw std::logic_error("protocolDrop on '" + object().name() +
                               "': no protocol window to open");
    window->object().setActive(true);
    if (gameManager::lootWindow) gameManager::lootWindow->object().setActive(false);
    window->displayInfo(loot, object());
}

// player is empty when nobody took the drop, and then there is no hold to undo.
void protocolDrop::onDestroy() {
    if (player) pickupHold::release(*player);
}

}  // namespace game
