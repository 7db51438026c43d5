#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "game/core/weapon.h"
#include "game/core/weapon_loadout.h"

namespace engine {
class Animator;
class ParticleEmitter;
}  // namespace engine

namespace game {

class movement;
class playerProperties;
class HPBar;

// Fires the current weapon while the player aims at an enemy: warm-up, one volley of the
// weapon's bullet emitter per firing interval, the magazine and its recharge, the weapon swap
// by button or by itself, the swap perks and the four perk novas. The firing step runs once
// per frame inside the movement's step, as a listener of its targetingMode notification.
class shooting : public engine::Behaviour {
  public:
    engine::Ref<movement> movementScript;
    // True while weapon 0 is current.
    bool primaryWeapon = true;
    // The weapon kinds, from the player's directory.
    std::array<weaponLoadout, 2> loadouts;
    // Seconds since firing began; a volley may start only above warmUpSeconds.
    float timer = 0.0f;
    // Seconds since the last volley cycle ended.
    float dur = 99.0f;
    // Seconds since the last swap.
    float autoSwapTimer = 0.0f;
    // Seconds since the last nova of each kind, and whether one is waiting.
    float fireNovaTimer = 0.0f;
    float stopNovaTimer = 0.0f;
    float swapNovaTimer = 0.0f;
    bool fireNovaQueue = false;
    bool stopNovaQueue = false;
    bool swapNovaQueue = false;
    // The fire flag of the previous frame.
    bool lastFireState = false;
    // Shots left in each weapon's magazine.
    std::array<int32_t, 2> currentMag = {0, 0};
    // Seconds of recharge left for each weapon.
    std::array<float, 2> reloadTimer = {0.0f, 0.0f};
    // The current weapon is recharging.
    bool isReloading = false;
    // The "reloading" notice, shown while recharging; when no designer set it, the scene's
    // object named reloadingNoticeName.
    engine::Ref<engine::Object> reloadingText;
    engine::Ref<engine::Animator> anim;

    static constexpr std::string_view reloadingNoticeName = "reloadingText";
    static constexpr float warmUpSeconds = 0.25f;
    // Where the warm-up restarts after a swap that applies the swap perks.
    static constexpr float swapWarmUpStart = -0.75f;
    static constexpr float autoSwapSeconds = 5.0f;
    // Magazines are held here while the automatic swap perk is on.
    static constexpr int32_t autoSwapMagazine = 999;
    // A nova of one kind fires at most once in this many seconds.
    static constexpr float novaCooldownSeconds = 2.0f;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The firing step, once per frame with the fire flag.
    void startShooting(bool mode);
    // Swaps the current weapon: animate for the button, false for the automatic swap.
    void SwapWeapon(bool animate);
    void swapPerks();
    // Fills both magazines from the player's weapons.
    void reloadAllWeapons();
    // Shows the model of the current weapon and hides all others.
    void enableWeapon();
    // Plays nova 0 (swap), 1 (powerup), 2 (start fire) or 3 (stop fire); any other type does
    // nothing.
    void unleashNova(int32_t type);

    // Index of the current weapon: 0 primary, 1 secondary.
    int32_t current() const { return primaryWeapon ? 0 : 1; }
    // The bullet emitter of weapon kind `kind` (its variant's emitter), or nullptr when the
    // kind has none at that index.
    engine::ParticleEmitter* bulletEmitter(int32_t kind) const;

    // Seconds between volleys: (100 - atkSpeed x ROFModifier - ROF) hundredths, limited to
    // minIntervalSeconds..maxIntervalSeconds.
    static float firingInterval(int32_t atkSpeed, const weapon& fired);
    static constexpr float minIntervalSeconds = 0.01f;
    static constexpr float maxIntervalSeconds = 2.5f;

  private:
    void autoSwapStep();
    void fireStateChange(bool mode);
    void novaStep(int32_t type, float& novaTimer, bool& queued);
    void rechargeStep();
    // Returns false when the step ends here (no cease fire).
    bool fireStep(bool mode);
    void ceaseFire();
    void retimeEmitters();
    HPBar* playerBar() const;

    engine::Ref<playerProperties> player_;
    engine::ListenerHandle listening_;
};

}  // namespace game
