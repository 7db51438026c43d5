#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/content/shape_detail.h"

namespace game {

// The designer values of the player object (assets/player/player.json): its body, its two
// weapon kinds with their models and bullet emitters, the element colours, the eleven effect
// emitters and the knockback effect.
struct playerData {
    // One particle effect: a burst at play plus a rate, in a cone around the emitter's forward.
    struct emitterDesign {
        int32_t burst = 0;
        float rate = 0.0f;
        float duration = 1.0f;
        float speed = 1.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float coneAngle = 0.0f;
        // Emission pauses while this many particles of the effect are alive.
        int32_t maxParticles = 100;
        engine::Vec4 colour{1.0f};
        // Particles of this effect collide with the world and report what they hit.
        bool collides = false;
        // The sound played with the effect (a clip name); bullets take their variant's.
        std::string clip;
    };
    struct weaponModel {
        std::string name;
        engine::Vec3 size{0.1f};
        engine::Vec4 colour{1.0f};
        // A sight, a drum, a glowing strip..., placed from the body's centre.
        std::vector<shapeDetail> details;
    };
    struct weaponKind {
        std::string name;
        std::vector<weaponModel> models;
        // The bullet emitter of every variant; its colour tints the variant's element colour.
        emitterDesign bullets;
        // The shot sound of each variant (muzzleFlashIndex 0-5).
        std::array<std::string, 6> variantClips;
        // Where the muzzle sits on the body, in the body's axes.
        engine::Vec3 muzzle{0.0f};
    };
    struct effect {
        std::string name;
        emitterDesign design;
    };

    float bodyRadius = 0.4f;
    float bodyHeight = 1.8f;
    float mass = 70.0f;
    float distToGround = 0.9f;
    engine::Vec4 bodyColour{1.0f};
    std::array<engine::Vec4, 6> elementColours{};
    std::array<weaponKind, 2> weaponKinds;
    // Named after PlayerDirectory's fields, in their order.
    std::vector<effect> effects;
    emitterDesign knockback;
    float knockbackSeconds = 1.0f;

    // The effect emitters PlayerDirectory holds, in its field order.
    static const std::array<const char*, 11>& effectNames();

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed.
    static playerData load(const std::filesystem::path& file);
};

}  // namespace game
