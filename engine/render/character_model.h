#pragma once
// A simple character model made of primitives: torso, head, two arms, two legs and a weapon,
// each a child object with a MeshRenderer marked with its body part, so the renderer can pose
// the model from its animator (running strides, raised arms while aiming, a dive, a fall).
//
// The model stands on its root's origin, faces the root's +Z and is `height` metres tall.
// Each limb's object sits at its joint (hip, shoulder, neck) with the shape hanging from it.

#include "engine/math/math.h"

namespace engine {

class Object;

struct CharacterLook {
    float height = 1.8f;
    Vec4 body{0.25f, 0.45f, 0.85f, 1.0f};
    Vec4 head{0.95f, 0.8f, 0.65f, 1.0f};
    Vec4 limbs{0.2f, 0.22f, 0.3f, 1.0f};
    Vec4 weapon{0.15f, 0.15f, 0.17f, 1.0f};
    // Glow of the weapon's muzzle (e.g. the element's colour); zero for none.
    Vec3 weaponGlow{0.0f};
    bool armed = true;
};

// Adds the model's parts under `root` and returns `root`.
Object& addCharacterModel(Object& root, const CharacterLook& look = {});

}  // namespace engine
