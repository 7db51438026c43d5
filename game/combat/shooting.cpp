/*
 * Runs the player's two weapons: firing, magazines, recharge, swaps and novas. onEnable subscribes
 * startShooting to movement's targetingMode signal, and each call adds the frame time to the
 * timers, so the code counts on one signal per frame. A call handles the automatic swap and queued
 * novas, then recharges or fires the current weapon. update handles only the manual swap. Stats
 * come from playerProperties, emitters and models from PlayerDirectory.
 */
#include "game/combat/shooting.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/ui/slider.h"
#include "game/combat/hp_bar.h"
#include "game/combat/movement.h"
#include "game/combat/player_directory.h"
#include "game/combat/player_properties.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

void playWithSound(engine::ParticleEmitter& emitter) {
    if (auto* sound = emitter.object().getComponent<engine::AudioSource>()) sound->play();
    emitter.play();
}

}  // namespace

void shooting::awake() {
    engine::Object& self = object();
    anim = &self.requiredComponent<engine::Animator>("shooting", "an Animator");
    player_ = &self.requiredComponent<playerProperties>("shooting", "playerProperties");
    movementScript = &self.requiredComponent<movement>("shooting", "a movement behaviour");
    loadouts = self.requiredComponent<PlayerDirectory>("shooting", "a PlayerDirectory").WeaponList;
    // The player is made at run time from a template, after the screen it reports to.
    if (!reloadingText) reloadingText = scene().find(reloadingNoticeName, true);
    // A large start value puts dur past an ordinary volley length, so the first volley retimes the
    // emitters at once, unless ceaseFire has zeroed dur before.
    dur = 99.0f;
    // Works even before playerProperties has woken, because its constructor already sets Weapon.
    reloadAllWeapons();
    enableWeapon();
}

void shooting::onEnable() {
    if (movementScript) {
        // The callback captures this, so onDisable must remove it by the handle kept in
        // listening_.
        listening_ = movementScript->targetingMode.add([this](bool mode) { startShooting(mode); });
    }
}

void shooting::onDisable() {
    if (movementScript) movementScript->targetingMode.remove(listening_);
    listening_ = {};
}

void shooting::update() {
    if (runtime().input().getButtonDown("Fire2")) SwapWeapon(true);
}

// Returns null when muzzleFlashIndex picks no emitter of this kind or the slot is empty, so
// callers must check.
engine::ParticleEmitter* shooting::bulletEmitter(int32_t kind) const {
    const auto& emitters = loadouts[static_cast<size_t>(kind)].bulletParticles;
    const int32_t variant = player_->weaponAt(kind).muzzleFlashIndex;
    if (variant < 0 || static_cast<size_t>(variant) >= emitters.size()) return nullptr;
    return emitters[static_cast<size_t>(variant)].get();
}

// Higher rates shorten the interval: atkSpeed 5, ROFModifier 4 and ROF 30 give 100 - 20 - 30 = 50
// hundredths, or 0.5 seconds before the limits apply.
float shooting::firingInterval(int32_t atkSpeed, const weapon& fired) {
    // Whole hundredths until the last step; widened so designer extremes cannot overflow.
    const int64_t hundredths = 100 - int64_t{atkSpeed} * fired.ROFModifier - int64_t{fired.ROF};
    const float seconds = static_cast<float>(hundredths) * 0.01f;
    // Large rates can bring the hundredths to zero or below; the lower limit catches that.
    if (seconds < minIntervalSeconds) return minIntervalSeconds;
    if (seconds > maxIntervalSeconds) return maxIntervalSeconds;
    return seconds;
}

void shooting::reloadAllWeapons() {
    for (int32_t k = 0; k < 2; ++k)
        currentMag[static_cast<size_t>(k)] = player_->weaponAt(k).magazineSize;
}

void shooting::enableWeapon() {
    const int32_t c = current();
    // Leaves active just the current kind's model at this index; an index outside the list hides
    // them all.
    const int32_t shown = player_->weaponAt(c).weaponPrefabIndex;
    for (int32_t k = 0; k < 2; ++k) {
        const auto& models = loadouts[static_cast<size_t>(k)].weaponPrefabs;
        for (size_t j = 0; j < models.size(); ++j) {
            if (models[j]) models[j]->setActive(k == c && static_cast<int32_t>(j) == shown);
        }
    }
}

void shooting::SwapWeapon(bool animate) {
    if (animate) anim->setTrigger("Swap");
    autoSwapTimer = 0.0f;
    // An automatic swap arrives with animate false after autoSwapStep has already run swapPerks,
    // so this test keeps the perks from being given twice.
    if (!player_->autoSwap || animate) {
        swapPerks();
        // fireStep holds fire until timer passes warmUpSeconds, so this value sets how much of the
        // warm-up a manual swap leaves; an automatic one starts from 0.
        timer = swapWarmUpStart;
    } else {
        timer = 0.0f;
    }
    // Saved before the flip, because the emitter to stop belongs to the weapon being put away.
    const int32_t before = current();
    primaryWeapon = !primaryWeapon;
    enableWeapon();
    // Bullets already in flight live on.
    if (auto* emitter = bulletEmitter(before)) emitter->stop();
}

void shooting::swapPerks() {
    playerProperties& p = *player_;
    if (p.knockbackWhenSwap && p.knockbackObj) {
        scene().instantiate(*p.knockbackObj, transform().position(), transform().rotation());
    }
    // Only queued here; novaStep plays it when the cooldown allows.
    if (p.novaWhenSwap) swapNovaQueue = true;
    p.powerupEffect(p.speedBuffWhenSwap, p.ROFBuffWhenSwap, p.dmgBuffWhenSwap, p.ArmorBuffWhenSwap,
                    p.DOTArmorBuffWhenSwap);
}

void shooting::unleashNova(int32_t type) {
    const playerProperties& p = *player_;
    engine::ParticleEmitter* nova = nullptr;
    switch (type) {
        case 0:
            nova = p.swapNova.get();
            break;
        case 1:
            nova = p.powerupNova.get();
            break;
        case 2:
            nova = p.startFireNova.get();
            break;
        case 3:
            nova = p.stopFireNova.get();
            break;
        default:
            return;
    }
    if (!nova) return;
    // Placed before it plays, so that its first particles start at the player.
    const float yaw = static_cast<float>(runtime().random().range(0, 360));
    nova->transform().setPositionAndRotation(transform().position(), engine::euler(0, yaw, 0));
    playWithSound(*nova);
}

void shooting::startShooting(bool mode) {
    // The automatic swap goes first, so the magazine test below looks at the weapon that is
    // current afterwards. Later, a false from fireStep leaves the emitters alone, while a recharge
    // or a released trigger goes on to ceaseFire.
    autoSwapStep();
    fireStateChange(mode);
    novaStep(0, swapNovaTimer, swapNovaQueue);
    novaStep(3, stopNovaTimer, stopNovaQueue);
    novaStep(2, fireNovaTimer, fireNovaQueue);
    if (currentMag[static_cast<size_t>(current())] <= 0) {
        rechargeStep();
    } else if (!fireStep(mode)) {
        return;
    }
    ceaseFire();
}

void shooting::autoSwapStep() {
    autoSwapTimer += runtime().time().deltaTime();
    if (!player_->autoSwap) return;
    // Refilled on each call, so under autoSwap shots do not add up towards a recharge.
    currentMag = {autoSwapMagazine, autoSwapMagazine};
    // SwapWeapon zeroes this timer, so a manual swap also restarts the interval.
    if (autoSwapTimer > autoSwapSeconds) {
        swapPerks();
        SwapWeapon(false);
    }
}

void shooting::fireStateChange(bool mode) {
    // Reacts to a change of mode only: holding fire for 100 calls queues one nova.
    if (mode == lastFireState) return;
    if (mode && player_->novaWhenStartFiring) fireNovaQueue = true;
    if (!mode && player_->novaWhenStopFiring) stopNovaQueue = true;
    lastFireState = mode;
}

void shooting::novaStep(int32_t type, float& novaTimer, bool& queued) {
    // The timer also runs with nothing queued, so a request after a quiet spell plays on the same
    // call. During the cooldown requests wait, and several merge into one because queued is a
    // flag.
    novaTimer += runtime().time().deltaTime();
    if (novaTimer > novaCooldownSeconds && queued) {
        queued = false;
        novaTimer = 0.0f;
        unleashNova(type);
    }
}

HPBar* shooting::playerBar() const {
    engine::ui::Slider* slider = gameManager::playerHPSlider.get();
    return slider ? slider->object().getComponent<HPBar>() : nullptr;
}

void shooting::rechargeStep() {
    const auto c = static_cast<size_t>(current());
    const weapon& w = player_->weaponAt(current());
    // A dive pauses the recharge.
    if (!movementScript || !movementScript->isDiving) {
        // Counts down from the reloadSpeed stored by the last shot. Each weapon has its own timer,
        // which stands still while the other weapon is current.
        reloadTimer[c] -= runtime().time().deltaTime();
    }
    // The refill is noticed on the next call, which goes to fireStep and hides the notice.
    if (reloadTimer[c] <= 0.0f) currentMag[c] = w.magazineSize;
    if (reloadingText) reloadingText->setActive(true);
    isReloading = true;
    float progress = 0.0f;
    if (HPBar* bar = playerBar()) {
        // Negated so that the bar fills as the time runs down: reloadSpeed 2 with 0.5 seconds left
        // passes -0.5 in the range -2 to 0, three quarters of the way.
        bar->MagazineProgress(-reloadTimer[c], -w.reloadSpeed, 0.0f, w.elementIndex);
        if (bar->magazineBar) progress = bar->magazineBar->normalizedValue();
    }
    anim->setFloat("ReloadProgress", progress);
    anim->setBool("isReloading", isReloading);
}

bool shooting::fireStep(bool mode) {
    const auto c = static_cast<size_t>(current());
    weapon& w = player_->weaponAt(current());
    if (reloadingText) reloadingText->setActive(false);
    isReloading = false;
    if (HPBar* bar = playerBar()) {
        bar->MagazineProgress(static_cast<float>(currentMag[c]), 0.0f,
                              static_cast<float>(w.magazineSize), w.elementIndex);
    }
    anim->setBool("isReloading", false);
    // True asks startShooting to cease fire; the false returns below keep the warm-up and volley
    // clocks running.
    if (!mode) return true;

    const float dt = runtime().time().deltaTime();
    dur += dt;
    timer += dt;
    if (timer <= warmUpSeconds) return false;

    engine::ParticleEmitter* volley = bulletEmitter(current());
    if (!volley) return false;
    // A round pays for one start of the emitter, not for a frame, so nothing is deducted while it
    // is still playing. The recharge time is stored with each round, ready for when the last one
    // is spent.
    if (!volley->playing()) {
        reloadTimer[c] = w.reloadSpeed;
        currentMag[c] -= 1;
        playWithSound(*volley);
    }
    // Retiming waits for the end of a volley, so a changed atkSpeed takes effect between volleys.
    if (dur >= volley->duration()) {
        dur = 0.0f;
        retimeEmitters();
    }
    return false;
}

void shooting::retimeEmitters() {
    // Both weapons are retimed, so the one put away also follows the current atkSpeed.
    for (int32_t k = 0; k < 2; ++k) {
        engine::ParticleEmitter* emitter = bulletEmitter(k);
        if (!emitter) continue;
        emitter->stop();
        engine::ParticleEmitter::setDurationInChildren(
            emitter->object(), firingInterval(player_->atkSpeed, player_->weaponAt(k)));
    }
}

void shooting::ceaseFire() {
    for (int32_t k = 0; k < 2; ++k) {
        if (auto* emitter = bulletEmitter(k)) emitter->stop();
    }
    // With timer back at 0, the next burst has to go through the warm-up again.
    timer = 0.0f;
    dur = 0.0f;
}

}  // namespace game
