/*
 * Reduces the state of a game to one 64-bit number, so that two plays can be compared at a frame
 * by comparing short strings. stateHash() feeds the frame number, the listed integers and the
 * player's health and position into a Fingerprint, then prints its value. The order of the values
 * is part of the result: moving, adding or removing one changes the hashes of the same play.
 */
#include "app/bot/state_hash.h"

#include <fmt/format.h>

#include <bit>

#include "app/bot/run_observer.h"
#include "engine/scene/object.h"
#include "game/combat/properties.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"

namespace app {
namespace {

// FNV-1a over 64-bit words: small, stable across builds and machines.
class Fingerprint {
  public:
    void add(std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            // Takes the bytes lowest first by shifting, so the machine's byte order does not
            // matter.
            hash_ ^= (value >> (8 * byte)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(std::int32_t value) {
        // Going through uint32 keeps the upper half zero: -1 is added as 0x00000000ffffffff.
        add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
    }
    // Hashes the exact bits without rounding, so 0.0 and -0.0 differ.
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string stateHash(std::int64_t frame, const RunObserver& observer) {
    using game::characterSheet;
    Fingerprint print;
    // The cast picks an overload; a signed 64-bit value would be ambiguous between the three.
    print.add(static_cast<std::uint64_t>(frame));
    for (std::int32_t value :
         {characterSheet::maxHealth, characterSheet::currentHealth, characterSheet::damagePerBullet,
          characterSheet::armor, characterSheet::dotArmor, characterSheet::statusDuration,
          characterSheet::hazardDuration, characterSheet::speed, characterSheet::atkSpeed,
          characterSheet::statusRes, game::SceneSystem::money, game::SceneSystem::runLevel,
          game::gameManager::difficultyModifier, observer.kills(), observer.runsEnded()})
        print.add(value);
    if (const engine::Object* player = game::gameManager::playerReference.get()) {
        if (const auto* values = player->getComponent<game::properties>())
            print.add(values->health);
        const engine::Vec3 place = player->transform().position();
        print.add(place.x);
        print.add(place.y);
        print.add(place.z);
    }
    return fmt::format("{:016x}", print.value());
}

}  // namespace app
