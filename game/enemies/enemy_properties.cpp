/*
 * Prepares an enemy's combat numbers and keeps them current while debuffs come and go. awake
 * scales the base stats by the run's difficulty and stores the results as saved values. Each
 * update then rebuilds the live stats from those saved values and the debuff counters, so a live
 * stat written directly lasts until the next rebuild. Knockback runs beside this as a routine that
 * hands the body from the navigation agent to physics and back.
 */
#include "game/enemies/enemy_properties.h"

#include <stdexcept>
#include <string>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/enemies/enemy_pathing.h"
#include "rules/sheet_rounding.h"

namespace game {
enemyProperties::enemyProperties() {
    Weapon = weaponRecords;
}

// The tenth is an integer division, so a base below 10 gains nothing from difficulty, though it is
// still raised to the power. For base 105 at difficulty 3: 105 + 3 * 10 = 135, and 135 ^ 1.25 is
// about 460.2 before rounding.
int32_t enemyProperties::scaledStat(int32_t base, int32_t difficulty) {
    // Widened: a large base at a high difficulty must not overflow before the power.
    const int64_t grown = int64_t{base} + int64_t{difficulty} * (base / 10);
    return rules::sheetRound(static_cast<float>(grown), 1.25f);
}

void enemyProperties::awake() {
    rb = &object().requiredComponent<engine::RigidBody>("enemyProperties", "a rigid body");
    agent = &object().requiredComponent<engine::NavAgent>("enemyProperties", "a navigation agent");
    const int32_t d = gameManager::difficultyModifier;
    // Adds the enemy, the field and the difficulty to a scaling error, which by itself could not
    // say which designer value was too large.
    auto scale = [&](const char* field, int32_t base) {
        try {
            return scaledStat(base, d);
        } catch (const std::out_of_range& e) {
            throw std::out_of_range("enemy '" + object().name() + "': " + field + " " +
                                    std::to_string(base) + " at difficulty " + std::to_string(d) +
                                    " cannot be scaled: " + e.what());
        }
    };
    health = scale("health", health);
    weaponDMG[0] = scale("damagePerBullet", damagePerBullet);
    armor = scale("armor", armor);
    DOTArmor = scale("DOTArmor", DOTArmor);

    // Must follow the scaling, because deriveStats starts from these values. The damage is saved
    // from weaponDMG[0]; damagePerBullet keeps the unscaled base, and the rate of fire is saved
    // unscaled.
    savedSpeed = speed;
    savedROF = weaponAt(0).ROF;
    savedDMG = weaponDMG[0];
    savedArmor = armor;
    savedDOTArmor = DOTArmor;
}

void enemyProperties::start() {
    // An enemy made before the player exists stays off the list.
    engine::Object* player = gameManager::playerReference.get();
    if (!player) return;
    if (auto* aim = player->getComponent<targeting>()) aim->allEnemies.emplace_back(&object());
}

void enemyProperties::update() {
    deriveStats();
}

// Starting from the saved values keeps a reduction from compounding frame after frame. The armor,
// burn armor and damage counters are merely compared with 0, so two overlapping debuffs of one of
// these kinds reduce it no further than one.
void enemyProperties::deriveStats() {
    speed = savedSpeed - 5 * inForce(debuffSpeed);
    weapon& gun = weaponAt(0);
    gun.ROF = savedROF - 3 * gun.ROFModifier * inForce(debuffROF);
    armor = savedArmor - getTenPercent(savedArmor, debuffArmor != 0);
    DOTArmor = savedDOTArmor - getTenPercent(savedDOTArmor, debuffDOTArmor != 0);
    weaponDMG[0] = savedDMG - getTenPercent(savedDMG, debuffDMG != 0);
}

void enemyProperties::statusEffects(bool debuffArmorFlag, bool debuffSpeedFlag,
                                    bool debuffDamageFlag, bool debuffDOTArmorFlag,
                                    bool debuffROFFlag, int32_t dur) {
    startDebuffs(*this, debuffArmorFlag, debuffSpeedFlag, debuffDamageFlag, debuffDOTArmorFlag,
                 debuffROFFlag, dur);
}

engine::Routine enemyProperties::reduceArmor(int32_t dur) {
    return debuff(debuffArmor, dur);
}
engine::Routine enemyProperties::reduceSpeed(int32_t dur) {
    return debuff(debuffSpeed, dur);
}
engine::Routine enemyProperties::reduceDamage(int32_t dur) {
    return debuff(debuffDMG, dur);
}
engine::Routine enemyProperties::reduceDOTArmor(int32_t dur) {
    return debuff(debuffDOTArmor, dur);
}
engine::Routine enemyProperties::reduceROF(int32_t dur) {
    return debuff(debuffROF, dur);
}

bool enemyProperties::walking() const {
    const auto* pathing = getComponent<enemyPathing>();
    return pathing && pathing->isAlive;
}

void enemyProperties::stopWalking() {
    if (auto* pathing = getComponent<enemyPathing>()) pathing->isAlive = false;
}

void enemyProperties::knockedBack(engine::Vec3 loc) {
    startRoutine(knock(loc));
}

engine::Routine enemyProperties::knock(engine::Vec3 loc) {
    // The body must be dynamic before the push, since a kinematic body ignores forces, and the
    // agent must be off or it would go on steering the enemy.
    engine::RigidBody& body = *rb;
    body.setKinematic(false);
    agent->setEnabled(false);
    body.addExplosionForce(knockbackForce, loc, knockbackRadius, 0.0f, engine::ForceMode::Force);
    // The push shows in the velocity only after a physics step, and a frame shorter than the
    // step may pass without one: the body is looked at once a step has surely run.
    co_await engine::seconds(runtime().time().fixedDeltaTime());
    // A destroyed body also ends the wait, so the routine cannot hang; the check below then leaves
    // before touching it.
    co_await engine::until(
        [this] { return !rb || engine::approxEqual(rb->velocity(), engine::Vec3{0.0f}); });
    if (!rb || !agent) co_return;
    rb->setKinematic(true);
    agent->setEnabled(true);
}

}  // namespace game
