/*
 * Takes hits and burn ticks off the health kept in properties, and runs what follows when it is
 * used up. Both paths subtract and then pass through checkHealth, which plays the death and
 * branches: the player is stopped and shown the game-over window, an enemy goes through enemyDeath
 * once. The player's health also lives in characterSheet: start reads it from there and update
 * writes it back every frame. The references in gameManager decide which health bar, if any, a
 * combatant feeds.
 */
#include "game/combat/health.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/random.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/enemy_combatant.h"
#include "game/combat/hp_bar.h"
#include "game/combat/impact_collider.h"
#include "game/combat/movement.h"
#include "game/combat/player_properties.h"
#include "game/combat/ragdoll_script.h"
#include "game/combat/targeting.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/run_record.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

// Hit points taken by a hit of `value` through `reduction`, never below 0.
int32_t dealt(int32_t value, int32_t reduction) {
    // Subtracted in 64 bits because a large value with a negative reduction would overflow
    // int32_t. A hit of 10 through 25 gives -15, clamped to 0, so armor cannot turn a hit into
    // healing.
    const int64_t through = static_cast<int64_t>(value) - reduction;
    return static_cast<int32_t>(std::clamp<int64_t>(through, 0, 999999999));
}

void setCollidersAndGravity(engine::Object& self, bool alive) {
    if (auto* collider = self.getComponent<engine::Collider>()) collider->setEnabled(alive);
    if (auto* body = self.getComponent<engine::RigidBody>()) body->setUseGravity(alive);
}

}  // namespace

void health::awake() {
    anim = object().getComponent<engine::Animator>();
    propScript = &object().requiredComponent<properties>("health", "properties");
}

void health::start() {
    // Must come before the next line: the sheet may hold a wounded player's health, which would
    // then count as full.
    maxHealth = propScript->health;
    if (isPlayer()) propScript->health = characterSheet::currentHealth;
}

bool health::isPlayer() const {
    return object().getComponent<playerProperties>() != nullptr;
}

void health::applyDamage(int32_t value) {
    propScript->health -= dealt(value, propScript->armor);
    checkHealth(propScript->health);
}

void health::checkHealth(int32_t value) {
    if (value > 0) return;
    die();
    if (isPlayer()) {
        // Gravity is off by now, so a body that kept its velocity would drift on.
        if (auto* body = object().getComponent<engine::RigidBody>()) body->setVelocity({0, 0, 0});
        if (auto* steering = object().getComponent<movement>()) steering->isAlive = false;
        if (gameManager::gameOverWindow) gameManager::gameOverWindow->setActive(true);
        return;
    }
    auto* enemy = object().getComponent<enemyCombatant>();
    // Hits and burn ticks on a corpse come through here again. walking() is false after the first
    // death, which keeps the kill count and the drops to one per enemy.
    if (enemy && enemy->walking()) enemyDeath();
}

void health::die() {
    if (anim) anim->setBool("die", true);
    setCollidersAndGravity(object(), false);
}

void health::enemyDeath() {
    runRecord::enemyKilled(gameManager::difficultyModifier);
    powerupSpawn();
    if (engine::Object* player = gameManager::playerReference.get()) {
        if (auto* aim = player->getComponent<targeting>()) {
            std::erase_if(aim->allEnemies, [this](const engine::Ref<engine::Object>& e) {
                return e.get() == &object();
            });
            aim->lockedEnemy.reset();
        }
    }
    // The corpse has to outlast rescanSeconds, because scanNewTarget below runs as a routine of
    // this component: 5 seconds against 0.25.
    object().scene().destroy(object(), corpseSeconds);
    // Needs no null test, since checkHealth calls enemyDeath only after finding this component.
    object().getComponent<enemyCombatant>()->stopWalking();
    if (auto* agent = object().getComponent<engine::NavAgent>()) agent->setStopped(true);
    if (gameManager::nearestEnemy.get() == &object()) startRoutine(scanNewTarget());
    if (auto* ragdoll = object().getComponent<RagdollScript>()) ragdoll->activateRagdoll();
}

void health::heal(int32_t percent) {
    // Whole points only, the fraction is cut: 15 percent of 90 is 13, and with a maxHealth of 100
    // the sum of 103 is capped at 100. At health 0 the gain is 0.
    const int64_t gain = static_cast<int64_t>(percent) * propScript->health / 100;
    propScript->health = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(propScript->health) + gain, maxHealth));
}

engine::Routine health::DOT(int32_t value, int32_t sec, engine::Ref<impactCollider> source) {
    // Resistance and burn armor are read once here, so later changes to them do not alter a burn
    // already running.
    sec -= propScript->statusResistance;
    value = dealt(value, propScript->DOTArmor);
    // Each tick comes before its wait: a burn of 5 seconds against resistance 2 ticks three times,
    // at 0, 1 and 2 seconds, and releases the victim at 3. When resistance uses up all the seconds
    // there is no tick and the release follows at once.
    for (int32_t i = 0; i < sec; ++i) {
        propScript->health -= value;
        checkHealth(propScript->health);
        co_await engine::seconds(burnTickSeconds);
    }
    // The impact may be destroyed while the burn runs, hence the Ref and this test.
    if (source) source->forget(object());
}

void health::applyDOT(int32_t damage, int32_t duration, impactCollider* origin) {
    startRoutine(DOT(damage, duration, origin));
}

void health::powerupSpawn() {
    engine::Random& random = runtime().random();
    const auto* enemy = object().getComponent<enemyCombatant>();
    if (!enemy) return;
    const playerProperties* player =
        gameManager::playerReference
            ? gameManager::playerReference->getComponent<playerProperties>()
            : nullptr;
    const engine::Vec3 at = transform().position();
    auto drop = [&](const std::shared_ptr<const engine::Template>& made) {
        if (made) object().scene().instantiate(*made, at, engine::kIdentity);
    };
    auto oneIn = [&](int n) { return random.range(0, n) == 0; };
    if (player) {
        // The player's flag is tested first, so no random number is drawn for a powerup that is
        // switched off.
        if (player->powerupSpeed && oneIn(4)) drop(enemy->powerupSpeed);
        if (player->powerupROF && oneIn(4)) drop(enemy->powerupROF);
        if (player->powerupDMG && oneIn(4)) drop(enemy->powerupDMG);
        if (player->powerupArmor && oneIn(4)) drop(enemy->powerupArmor);
        if (player->powerupDOTArmor && oneIn(4)) drop(enemy->powerupDOTArmor);
    }
    // One in 101 at dropChance 0 and every kill at 100; a dropChance above 100 would leave an
    // empty range. The roll is made whatever the difficulty, which is tested only afterwards.
    const bool equipment = oneIn(101 - enemy->dropChance);
    if (equipment && gameManager::difficultyModifier > 5) drop(enemy->lootDrop);
    const bool protocol = oneIn(100);
    // Above difficulty 1, every kill drops a protocol while highestDifficulty is at most 2; beyond
    // that it takes the one in 100 roll.
    if (gameManager::difficultyModifier > 1 && (protocol || PlayFabSaves::highestDifficulty <= 2))
        drop(enemy->protocolDrop);
    if (oneIn(5)) drop(enemy->healthPack);
}

engine::Routine health::scanNewTarget() {
    co_await engine::seconds(rescanSeconds);
    // Until this reset the dead enemy is still nearestEnemy, so its update keeps the enemy bar
    // showing it for the length of the wait.
    gameManager::nearestEnemy.reset();
    if (engine::Object* player = gameManager::playerReference.get()) {
        if (auto* aim = player->getComponent<targeting>()) aim->ScanLogicalTarget();
    }
}

void health::update() {
    if (gameManager::playerReference.get() == &object()) {
        characterSheet::currentHealth = propScript->health;
        gameManager::updatePlayerHealthBar(propScript->health, maxHealth);
    } else if (gameManager::nearestEnemy.get() == &object()) {
        gameManager::updateEnemyHealthBar(propScript->health, maxHealth);
        showEnemyBar();
    }
}

void health::showEnemyBar() const {
    const auto* enemy = object().getComponent<enemyCombatant>();
    engine::ui::Slider* slider = gameManager::enemyHPSlider.get();
    HPBar* bar = slider ? slider->object().getComponent<HPBar>() : nullptr;
    if (!enemy || !bar) return;
    const auto index = static_cast<size_t>(enemy->elementalIndex);
    // Checked before the lookup, as operator[] would read outside the vector: with 4 colours the
    // elements 0 to 3 pass and 4 or -1 throws.
    if (enemy->elementalIndex < 0 || index >= bar->elementalColors.size()) {
        throw std::out_of_range("enemy '" + object().name() + "' has element " +
                                std::to_string(enemy->elementalIndex) + ", which the enemy bar '" +
                                bar->object().name() + "' has no colour for");
    }
    const engine::Vec4 colour = bar->elementalColors[index];
    if (bar->enemyName) {
        bar->enemyName->setText(enemy->enemyTitle);
        bar->enemyName->color = colour;
    }
    if (bar->enemyDescription) {
        bar->enemyDescription->setText(enemy->enemyDescription);
        bar->enemyDescription->color = colour;
    }
}

// Undoes die() and the movement stop of checkHealth. The sheet, the properties and maxHealth are
// all set to the same value, so the bar reads full; the game-over window is not closed here.
void health::revivePlayer() {
    if (anim) anim->setBool("die", false);
    setCollidersAndGravity(object(), true);
    if (auto* steering = object().getComponent<movement>()) steering->isAlive = true;
    characterSheet::currentHealth = characterSheet::maxHealth;
    propScript->health = characterSheet::maxHealth;
    maxHealth = propScript->health;
}

}  // namespace game
