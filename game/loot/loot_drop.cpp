/*
 * Rolls a random item when a drop is created and offers it to the player who touches it. awake
 * picks a slot, builds a module or weapon for it and lights the beam of its rarity. update keeps
 * the trigger off until the level has been clear for a while and no find window is open. A touch
 * then holds the player and opens the loot window on the item, and destroying the drop releases
 * the player again.
 */
#include "game/loot/loot_drop.h"

#include <stdexcept>

#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/player_directory.h"
#include "game/core/character_sheet.h"
#include "game/core/element.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/loot/pickup_hold.h"
#include "game/loot/protocol_window.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 6> rarityPrefixes = {
    "Obsolete ", "Outdated ", "Low Spec ", "Lite ", "Performant ", "Superior "};

// Describes a module kind by member pointers, so that module() can build all three kinds with the
// same code.
struct moduleKind {
    std::string_view name;
    std::vector<std::string> lootDrop::*icons;
    int32_t lootStats::*mainStat;
    int32_t lootDrop::*rolled;
};

const moduleKind& kindOf(int32_t slot) {
    static const std::array<moduleKind, 3> kinds = {{
        {"Vitality Module ver", &lootDrop::itemAImages, &lootStats::maxHealth,
         &lootDrop::maxHealth},
        {"Resistance Module ver", &lootDrop::itemBImages, &lootStats::armor, &lootDrop::armor},
        {"Stability Module ver", &lootDrop::itemCImages, &lootStats::dotArmor, &lootDrop::dotArmor},
    }};
    // Unchecked: the slot must be one of the three module slots, which itemVariation ensures
    // before it calls module().
    return kinds[static_cast<size_t>(slot - characterSheet::vitalitySlot)];
}

// The five secondary stats, in roll order, on the drop and on the item.
struct secondaryStat {
    int32_t lootDrop::*rolled;
    int32_t lootStats::*item;
};
constexpr std::array<secondaryStat, 5> secondaryStats = {{
    {&lootDrop::statusDuration, &lootStats::statusDuration},
    {&lootDrop::hazardDuration, &lootStats::hazardDuration},
    {&lootDrop::speed, &lootStats::speed},
    {&lootDrop::atkSpeed, &lootStats::atkSpeed},
    {&lootDrop::statusRes, &lootStats::statusRes},
}};

// The perks a found weapon takes over from the weapon of its kind the player carries.
constexpr std::array<bool weapon::*, weaponPerkFlagCount> carriedPerks = {
#define GAME_WEAPON_PERK_MEMBER(flag, primaryText, secondaryText) &weapon::flag,
    GAME_WEAPON_PERK_FLAGS(GAME_WEAPON_PERK_MEMBER)
#undef GAME_WEAPON_PERK_MEMBER
};

// k percent of a sheet value, plus one (integer division).
int32_t shareOf(int32_t k, int32_t sheetValue) {
    // Widened so the product cannot overflow. For k = 14 and a sheet value of 250: 3500 / 100 + 1
    // = 36. The added one keeps the bonus above 0 even when the sheet value is 0.
    return static_cast<int32_t>(int64_t{k} * sheetValue / 100 + 1);
}

// Reports a bad index together with the list and the drop, since these lists are filled in per
// drop and may be shorter than the variants rolled.
const std::string& entry(const std::vector<std::string>& list, int32_t index, const char* listName,
                         const engine::Object& drop) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("lootDrop on '" + drop.name() + "': " + listName + " has " +
                                std::to_string(list.size()) + " entries, entry " +
                                std::to_string(index) + " was rolled");
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::string_view lootDrop::rarityPrefix(int32_t rarity) {
    if (rarity < 0 || rarity >= weaponRarity)
        throw std::out_of_range("module rarity " + std::to_string(rarity) + " is outside 0-5");
    return rarityPrefixes[static_cast<size_t>(rarity)];
}

void lootDrop::awake() {
    const std::string where = "lootDrop on '" + object().name() + "': ";
    col = getComponent<engine::SphereCollider>();
    if (!col) throw std::invalid_argument(where + "the drop has no trigger sphere");
    // Off from the start, so that nobody can pick up the drop before update arms it.
    col->setEnabled(false);
    if (rarityRay.size() != rarityCount)
        throw std::invalid_argument(where + "rarityRay needs 7 beams, one per rarity, has " +
                                    std::to_string(rarityRay.size()));
    // The upper bound of an integer range is excluded, hence the + 1 to include the secondary
    // weapon slot.
    lootSlot = runtime().random().range(firstSlot, characterSheet::secondaryWeaponSlot + 1);
    // Must come before the beam is chosen, because building the item sets rarityScore.
    loot = itemVariation(lootSlot);
    engine::Object* beam = rarityRay[static_cast<size_t>(rarityScore)].get();
    if (!beam)
        throw std::invalid_argument(where + "the beam of rarity " + std::to_string(rarityScore) +
                                    " is missing");
    beam->setActive(true);
    rb = getComponent<engine::RigidBody>();
    if (!rb) throw std::invalid_argument(where + "the drop has no physics body");
}

// Rolls everything a drop could be, weapons included, whichever item is then built. Even a module
// drop therefore needs a player with a PlayerDirectory, or rollWeapon throws.
void lootDrop::randomizeValue() {
    engine::Random& random = runtime().random();
    // One roll of 2 to 14 percent is shared by all three main stats.
    const int32_t k = random.range(2, 15);
    maxHealth = shareOf(k, characterSheet::maxHealth);
    armor = shareOf(k, characterSheet::armor);
    dotArmor = shareOf(k, characterSheet::dotArmor);
    for (const secondaryStat& stat : secondaryStats) {
        // One chance in four to be rolled, and then 0, 1 or 2. As a 0 does not count toward
        // rarity, a roll yields a bonus one time in six.
        if (random.range(0, 4) == 0) this->*stat.rolled = random.range(0, 3);
    }
    damagePerBullet = characterSheet::damagePerBullet;
    loadout = {std::make_shared<weapon>(), std::make_shared<weapon>()};
    // The arguments give a primary a damage modifier of 90 to 109, a ROF of 74 to 84 in steps of 2
    // and a magazine of 30 to 44. A secondary gets 270 to 329, 22 to 52 in steps of 6, and 8 to
    // 14.
    rollWeapon(element::primaryKind, 100, 10, 80, 2, 30, 45);
    rollWeapon(element::secondaryKind, 300, 30, 40, 6, 8, 15);
}

void lootDrop::rollWeapon(int32_t kind, int32_t modifier, int32_t modifierSpread, int32_t rof,
                          int32_t rofStep, int32_t magazineMin, int32_t magazineEnd) {
    engine::Object* owner = gameManager::playerReference.get();
    const auto* directory = owner ? owner->getComponent<PlayerDirectory>() : nullptr;
    if (!directory)
        throw std::logic_error("lootDrop on '" + object().name() +
                               "': no player with a PlayerDirectory to roll weapons for");
    const weaponLoadout& kindResources = directory->WeaponList[static_cast<size_t>(kind)];
    engine::Random& random = runtime().random();
    weapon& made = *loadout[static_cast<size_t>(kind)];
    made.damageModifier = modifier + random.range(-modifierSpread, modifierSpread);
    made.ROF = rof + rofStep * random.range(-3, 3);
    made.reloadSpeed = random.range(1.0f, 3.5f);
    made.magazineSize = random.range(magazineMin, magazineEnd);
    // The modifier is a percentage and the division truncates: 25 damage per bullet at modifier 95
    // gives 2375 / 100 = 23. damagePerBullet must be set before this runs.
    made.Damage = static_cast<int32_t>(int64_t{damagePerBullet} * made.damageModifier / 100);
    made.weaponPrefabIndex = random.range(0, static_cast<int>(kindResources.weaponPrefabs.size()));
    // The variant, rolled independently of the prefab. It also decides the element and, in
    // weaponItem, the name and icon, so those lists need an entry for each bullet emitter.
    made.muzzleFlashIndex = random.range(0, static_cast<int>(kindResources.bulletParticles.size()));
    made.elementIndex = element::ofVariant(kind, made.muzzleFlashIndex);
}

std::shared_ptr<lootStats> lootDrop::itemVariation(int32_t index) {
    if (index >= characterSheet::vitalitySlot && index <= characterSheet::stabilitySlot)
        return module(index);
    if (index == characterSheet::primaryWeaponSlot) return weaponItem(element::primaryKind);
    if (index == characterSheet::secondaryWeaponSlot) return weaponItem(element::secondaryKind);
    // Any other slot gets no item, and rarityScore stays as it was.
    return nullptr;
}

// Rarity is the number of secondary stats above 0. With speed 2, atkSpeed 1 and the others 0 it is
// 2, and the name reads like "Low Spec Vitality Module ver3.4".
std::shared_ptr<lootStats> lootDrop::module(int32_t index) {
    auto made = std::make_shared<lootStats>();
    randomizeValue();
    const moduleKind& kind = kindOf(index);
    engine::Random& random = runtime().random();
    const int32_t major = random.range(1, 9);
    const int32_t minor = random.range(0, 9);
    const std::string version =
        std::string(kind.name) + std::to_string(major) + "." + std::to_string(minor);
    const std::vector<std::string>& icons = this->*kind.icons;
    made->itemImage =
        entry(icons, random.range(0, static_cast<int>(icons.size())), "module icons", object());
    // Copies just the main stat of this kind; the other two rolled main stats stay on the drop.
    made.get()->*kind.mainStat = this->*kind.rolled;
    // Counted afresh for each item, so the prefix always matches the item's own stats.
    rarityScore = 0;
    for (const secondaryStat& stat : secondaryStats) {
        if (this->*stat.rolled > 0) {
            ++rarityScore;
            made.get()->*stat.item = this->*stat.rolled;
        }
    }
    made->rarity = rarityScore;
    made->lootName = std::string(rarityPrefix(rarityScore)) + version;
    return made;
}

std::shared_ptr<lootStats> lootDrop::weaponItem(int32_t kind) {
    auto made = std::make_shared<lootStats>();
    randomizeValue();
    rarityScore = weaponRarity;
    made->rarity = weaponRarity;
    const auto k = static_cast<size_t>(kind);
    const int32_t variant = loadout[k]->muzzleFlashIndex;
    const bool primary = kind == element::primaryKind;
    made->lootName = entry(primary ? primaryNames : secondaryNames, variant,
                           primary ? "primaryNames" : "secondaryNames", object());
    made->itemImage = entry(primary ? primaryImages : secondaryImages, variant,
                            primary ? "primaryImages" : "secondaryImages", object());
    // The item shares the weapon object with the drop, so the perk flags written below reach both.
    made->loadout[k] = loadout[k];
    // Perks are copied when the drop is created, so taking the find does not cost the player those
    // the carried weapon had at that moment.
    const weapon& carried = *characterSheet::loadout[k];
    for (bool weapon::*perk : carriedPerks)
        made->loadout[k].get()->*perk = carried.*perk;
    return made;
}

void lootDrop::update() {
    if (!pickupHold::levelClear()) {
        // Any moment in which the level is not clear restarts the arming delay from zero.
        enableColTimer = 0.0f;
        col->setEnabled(false);
    } else if (enableColTimer > armSeconds) {
        // Evaluated each frame, so an open find window switches the trigger off and closing it
        // switches the trigger back on.
        col->setEnabled(!pickupHold::findWindowOpen());
    }
    const auto dt = static_cast<float>(runtime().time().deltaTime());
    timer += dt;
    enableColTimer += dt;
    // A new body may be at rest simply because physics has not moved it yet, so zero velocity
    // counts as landed only after settleSeconds.
    if (rb && engine::approxEqual(rb->velocity(), engine::Vec3{0.0f}) && timer > settleSeconds)
        pickupHold::settle(*this, rb);
}

void lootDrop::onTriggerEnter(engine::Collider& other) {
    // Held once: a second collider of the player in the same step changes nothing; a drop
    // already taken holds nobody; one touched in the step another find's window opened in
    // waits for that window to close.
    if (player || object().destroying() || pickupHold::findWindowOpen()) return;
    player = pickupHold::holdToucher(other);
    // Null means the toucher is not one to hold, and the drop stays available.
    if (!player) return;
    LootWindow* window = gameManager::lootWindow.get();
    if (!window)
        throw std::logic_error("lootDrop on '" + object().name() + "': no loot window to open");
    window->object().setActive(true);
    if (gameManager::protocolWindow) gameManager::protocolWindow->object().setActive(false);
    window->displayInfo(loot, lootSlot, object());
}

void lootDrop::onDestroy() {
    // A drop that nobody touched holds no player and has nothing to release.
    if (player) pickupHold::release(*player);
}

}  // namespace game
