#include "app/bot/bot_player.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>

#include "app/bot/bot_steering.h"
#include "engine/camera/camera.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"
#include "game/combat/properties.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/loot/loot_drop.h"
#include "game/loot/protocol_drop.h"
#include "game/run/exit_beacon.h"
#include "game/run/map_block.h"
#include "game/run/spawn_manager.h"

namespace app {
namespace {

// Seconds between two taps, long enough for a panel to answer the first.
constexpr double kTapInterval = 0.3;
constexpr float kCloseDistance = 4.0f;
constexpr float kFarDistance = 9.0f;
constexpr float kDiveDistance = 2.0f;
constexpr double kDiveInterval = 2.0;
// Seconds of circling one way round a close enemy before turning.
constexpr double kCircleSeconds = 3.0;
// Seconds without a hit on any enemy after which the bot walks up to the nearest.
constexpr double kStallSeconds = 4.0;
// Seconds without a hit after which it walks right up to the nearest, to this distance.
constexpr double kBlockedSeconds = 12.0;
// Seconds between two frames of fire let go while nothing is hit.
constexpr double kRetargetInterval = 1.0;
constexpr float kContactDistance = 1.0f;
// A drop within this many metres counts as stood on; the seconds the bot waits there.
constexpr float kDropReach = 1.2f;
constexpr double kDropPatience = 2.0;
constexpr double kDropWalkSeconds = 20.0;
// Seconds the bot walks toward a point it moves to while fighting before it takes another.
constexpr double kWanderPatience = 4.0;

bool alive(const engine::Object& object) {
    const auto* values = object.getComponent<game::properties>();
    return values && values->health > 0;
}

// The hit points left to all living enemies.
std::int64_t enemyHealth() {
    const game::spawnManager* level = game::spawnManager::SpawnManager.get();
    std::int64_t total = 0;
    if (!level || !level->tar) return total;
    for (const auto& enemy : level->tar->allEnemies) {
        if (enemy && alive(*enemy)) total += enemy->getComponent<game::properties>()->health;
    }
    return total;
}

// The living enemy nearest to the player, if any.
engine::Object* nearestEnemy(const engine::Object& player) {
    const game::spawnManager* level = game::spawnManager::SpawnManager.get();
    if (!level || !level->tar) return nullptr;
    engine::Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& enemy : level->tar->allEnemies) {
        if (!enemy || !alive(*enemy)) continue;
        const float d = glm::distance(enemy->transform().position(), player.transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = enemy.get();
        }
    }
    return best;
}

bool waveLasts() {
    const game::spawnManager* level = game::spawnManager::SpawnManager.get();
    if (!level) return false;
    if (level->enemyCount > 0) return true;
    if (!level->tar) return false;
    for (const auto& enemy : level->tar->allEnemies) {
        if (enemy && alive(*enemy)) return true;
    }
    return false;
}

}  // namespace

BotPlayer::BotPlayer(engine::Runtime& runtime, std::shared_ptr<engine::ScriptedInput> input,
                     std::uint32_t seed)
    : runtime_(runtime), input_(std::move(input)), ui_(runtime), random_(seed) {
    // A stick of keys: its short pushes are no flicks, so the bot dives only on the Dive button.
    input_->setDigitalStick(true);
}

void BotPlayer::letGo() {
    const engine::Vec2 pointer = input_->state().pointerPosition;
    input_->releaseAll();
    input_->setDigitalStick(true);
    input_->setPointer(false, pointer);
    tapHeld_ = false;
}

void BotPlayer::play() {
    input_->setButton("Dive", false);
    if (tapHeld_) {
        input_->setPointer(false, input_->state().pointerPosition);
        tapHeld_ = false;
        return;
    }
    if (answerGameOver() || answerPanels()) return;
    engine::Object* player = game::gameManager::playerReference.get();
    if (runtime_.scene().buildIndex() != game::SceneSystem::levelIndex || !player ||
        !alive(*player)) {
        // Nothing to steer: the menu, or a dead player whose revive video plays.
        holdStill();
        return;
    }
    videoTried_ = coinsTried_ = false;
    if (waveLasts()) {
        fight(*player);
    } else {
        input_->setButton("Fire1", false);
        walkOn(*player);
    }
}

bool BotPlayer::answerPanels() {
    // Each panel that stops play, with the buttons that answer it in the order they are tried.
    struct Panel {
        const char* panel;
        std::initializer_list<const char*> answers;
    };
    static const Panel panels[] = {
        {"UpgradePanel/Prompt", {"UpgradePanel/Prompt/Proceed"}},
        {"UpgradePanel/Roulette", {"UpgradePanel/Roulette/Confirm", "UpgradePanel/Roulette/Slot1"}},
        {"LootWindow", {"LootWindow/Window/Equip"}},
        {"ProtocolWindow", {"ProtocolWindow/Window/Ok"}},
        {"TutorialCanvas/MovingLesson", {"TutorialCanvas/MovingLesson/Close"}},
        {"TutorialCanvas/FiringLesson", {"TutorialCanvas/FiringLesson/Close"}},
        {"MenuPanels/ResultsPanel", {"MenuPanels/ResultsPanel/Continue"}},
    };
    for (const Panel& open : panels) {
        if (!ui_.visible(open.panel)) continue;
        holdStill();
        for (const char* answer : open.answers) {
            if (ui_.visible(answer) && tap(answer)) break;
        }
        return true;
    }
    return false;
}

bool BotPlayer::answerGameOver() {
    static const std::string window = "GameOverCanvas/GameOver";
    static const std::string video = window + "/ReviveVideo";
    static const std::string coins = window + "/Revive";
    if (!ui_.visible(window)) return false;
    holdStill();
    if (runtime_.time().unscaledTime() < nextTapAt_) return true;
    if (!videoTried_ && ui_.visible(video) && tap(video)) {
        videoTried_ = true;
    } else if (!coinsTried_ && ui_.visible(coins) && tap(coins)) {
        coinsTried_ = true;
    }
    return true;
}

bool BotPlayer::tap(const std::string& widget) {
    const double now = runtime_.time().unscaledTime();
    if (now < nextTapAt_) return true;
    engine::Vec2 point;
    try {
        point = ui_.tapPoint(widget);
    } catch (const std::logic_error&) {
        return false;  // not yet pressable (a spinning roulette, a covered button)
    }
    input_->setPointer(true, point);
    tapHeld_ = true;
    nextTapAt_ = now + kTapInterval;
    return true;
}

void BotPlayer::lockOnto(const engine::Object& enemy) {
    const engine::Camera* camera = engine::Camera::main(runtime_);
    if (!camera || tapHeld_) return;
    // Its middle: the object's origin is the centre of its capsule.
    const engine::Vec3 seen = camera->worldToScreenPoint(enemy.transform().position());
    if (seen.z <= 0.0f) return;
    input_->setPointer(true, engine::Vec2{seen.x, seen.y});
    tapHeld_ = true;
}

void BotPlayer::fight(engine::Object& player) {
    const double now = runtime_.time().time();
    const std::int64_t health = enemyHealth();
    if (health < lastEnemyHealth_ || health > lastEnemyHealth_ + 1) lastHitAt_ = now;
    lastEnemyHealth_ = health;
    // The player's aim keeps its target while fire is held: with nothing hit for a while (the
    // target behind a wall), fire is let go for a frame so the aim takes the enemy in front.
    const bool retarget = now - lastHitAt_ > kStallSeconds && now >= nextRetargetAt_;
    if (retarget) nextRetargetAt_ = now + kRetargetInterval;
    input_->setButton("Fire1", !retarget);
    engine::Object* enemy = nearestEnemy(player);
    if (!enemy) {
        steer(engine::Vec2{0.0f});
        return;
    }
    // The aim takes the enemy nearest the point ahead of the camera, which may be one behind
    // cover while the nearest stands beside the player, between it and the camera: as a
    // person would, the bot taps the nearest to lock onto it.
    if (retarget && game::gameManager::nearestEnemy.get() != enemy) lockOnto(*enemy);
    const engine::Vec3 here = player.transform().position();
    const engine::Vec3 there = enemy->transform().position();
    const float distance = glm::distance(here, there);
    if (now - lastHitAt_ > kBlockedSeconds) {
        // Long without a hit, circling included: something between the bot and the enemy
        // stops its shots (cover, a step); it walks right up to it.
        steer(stickToward(runtime_, here, there, kContactDistance));
    } else if (distance < kCloseDistance) {
        // Round the enemy rather than away from it: backing off could leave the arena and
        // shut the player out behind the wave's blocker.
        const engine::Vec3 away = here - there;
        const float side = std::fmod(now, 2.0 * kCircleSeconds) < kCircleSeconds ? 1.0f : -1.0f;
        const engine::Vec3 round = side * engine::Vec3{-away.z, 0.0f, away.x};
        steer(stickAlong(runtime_, here, round + 0.3f * away));
        if (distance < kDiveDistance && now >= nextDiveAt_) {
            input_->setButton("Dive", true);
            nextDiveAt_ = now + kDiveInterval;
        }
    } else if (distance > kFarDistance || now - lastHitAt_ > kStallSeconds) {
        steer(stickToward(runtime_, here, there, kCloseDistance));
    } else {
        steer(wander(here, now));
    }
}

engine::Vec2 BotPlayer::wander(engine::Vec3 here, double now) {
    // The way left is measured on the ground; a point the bot could not reach in time (a
    // blocker between, an enemy in the way) counts as reached.
    float wayLeft = 0.0f;
    if (wanderPoint_ && now - wanderSince_ <= kWanderPatience) {
        const engine::Vec3 apart = *wanderPoint_ - here;
        wayLeft = glm::length(engine::Vec2{apart.x, apart.z});
    }
    const engine::Vec3 point = course_.fightingPoint(runtime_.scene(), random_, here, wayLeft);
    if (!wanderPoint_ || point != *wanderPoint_) {
        wanderPoint_ = point;
        wanderSince_ = now;
    }
    return stickToward(runtime_, here, point, 0.2f);
}

void BotPlayer::walkOn(engine::Object& player) {
    course_.stopFighting();
    wanderPoint_.reset();
    engine::Object* drop = nullptr;
    const std::optional<engine::Vec3> goal = nextGoal(player, drop);
    const engine::Vec3 here = player.transform().position();
    // A drop that opens no window within kDropPatience of first coming within reach is passed
    // by (the player may stand at its edge, in and out of reach), and so is one not reached in
    // kDropWalkSeconds (it fell where no way leads); the passed ones of a level gone are
    // forgotten.
    std::erase_if(passedDrops_, [](const engine::Ref<engine::Object>& passed) { return !passed; });
    const double now = runtime_.time().time();
    if (drop != goalDrop_.get()) {
        goalDrop_ = drop;
        goalDropSince_ = now;
        inReachSince_.reset();
    }
    if (drop && !inReachSince_ && glm::distance(*goal, here) <= kDropReach) inReachSince_ = now;
    const bool waitedOnIt = inReachSince_ && now - *inReachSince_ > kDropPatience;
    if (drop && (waitedOnIt || now - goalDropSince_ > kDropWalkSeconds)) {
        passedDrops_.emplace_back(drop);
        goalDrop_.reset();
        inReachSince_.reset();
    }
    steer(goal ? stickToward(runtime_, here, *goal, 0.2f) : engine::Vec2{0.0f});
}

std::optional<engine::Vec3> BotPlayer::nextGoal(const engine::Object& player,
                                                engine::Object*& dropTarget) const {
    const engine::Vec3 here = player.transform().position();
    dropTarget = nullptr;
    std::optional<engine::Vec3> drop;
    float nearest = std::numeric_limits<float>::max();
    auto consider = [&](engine::Object& armed, const engine::Collider* col) {
        if (!col || !col->enabled() || !armed.activeInHierarchy()) return;
        for (const auto& passed : passedDrops_) {
            if (passed.get() == &armed) return;
        }
        const engine::Vec3 at = armed.transform().position();
        if (glm::distance(at, here) < nearest) {
            nearest = glm::distance(at, here);
            drop = at;
            dropTarget = &armed;
        }
    };
    for (game::lootDrop* found : runtime_.scene().findAll<game::lootDrop>())
        consider(found->object(), found->col.get());
    for (game::protocolDrop* found : runtime_.scene().findAll<game::protocolDrop>())
        consider(found->object(), found->col.get());
    if (drop) return drop;

    for (const game::exitBeacon* exit : runtime_.scene().findAll<game::exitBeacon>()) {
        // Into the exit itself, not to the pilot's approach point past it: walked on the stick,
        // the way there missed the exit's volume on some end blocks, and the level was given up
        // with its exit open.
        if (exit->col && exit->col->enabled()) return exit->transform().position();
    }
    const game::spawnManager* level = game::spawnManager::SpawnManager.get();
    if (!level) return std::nullopt;
    const auto wave = static_cast<std::size_t>(level->currentWave);
    if (wave < level->blocks.size() && level->blocks[wave] && level->blocks[wave]->trigger &&
        level->blocks[wave]->trigger->activeInHierarchy())
        return level->blocks[wave]->trigger->transform().position();
    return std::nullopt;
}

void BotPlayer::holdStill() {
    steer(engine::Vec2{0.0f});
    input_->setButton("Fire1", false);
}

void BotPlayer::steer(engine::Vec2 stick) {
    input_->setAxis("Horizontal", glm::clamp(stick.x, -1.0f, 1.0f));
    input_->setAxis("Vertical", glm::clamp(stick.y, -1.0f, 1.0f));
}

}  // namespace app
