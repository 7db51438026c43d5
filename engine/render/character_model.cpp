/*
 * Builds a standing figure from primitive child objects. addCharacterModel works out joints and
 * sizes as fractions of the height, so one number rescales the whole figure. addPart then puts
 * each child at its joint and shifts only the shape, so a rotation about the child's origin swings
 * a limb from its end and not from its middle.
 */
#include "engine/render/character_model.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

// One part: a child placed at its joint with its shape offset from it.
void addPart(Object& root, const std::string& name, BodyPart part, Vec3 joint, MeshShape shape,
             Vec3 size, Vec3 offset, Vec4 colour, Vec3 emissive = Vec3(0.0f)) {
    Object& child = root.createChild(name);
    child.transform().setLocalPosition(joint);
    auto& mesh = child.addComponent<MeshRenderer>(shape, size, colour);
    mesh.offset = offset;
    mesh.part = part;
    mesh.emissive = emissive;
}

}  // namespace

Object& addCharacterModel(Object& root, const CharacterLook& look) {
    const float h = look.height;
    const float hip = 0.47f * h;
    const float shoulder = 0.8f * h;
    // A leg is as long as the hip is high and its centre hangs half a length below the joint, so
    // the feet end at y = 0. At height 1.8 the leg spans 0.846 down to 0.
    const float legLength = hip;
    const float armLength = 0.36f * h;
    const float limb = 0.09f * h;

    addPart(root, "torso", BodyPart::torso, {0.0f, hip, 0.0f}, MeshShape::capsule,
            {0.26f * h, 0.4f * h, 0.17f * h}, {0.0f, 0.17f * h, 0.0f}, look.body);
    // The centre lies at 0.91 h and the radius is 0.085 h, so the crown reaches 0.995 h: 1.791 for
    // a height of 1.8.
    addPart(root, "head", BodyPart::head, {0.0f, shoulder + 0.03f * h, 0.0f}, MeshShape::sphere,
            Vec3(0.17f * h), {0.0f, 0.08f * h, 0.0f}, look.head);
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0.0f;
        addPart(root, left ? "leftLeg" : "rightLeg", left ? BodyPart::leftLeg : BodyPart::rightLeg,
                {side * 0.07f * h, hip, 0.0f}, MeshShape::capsule, {limb, legLength, limb},
                {0.0f, -legLength * 0.5f, 0.0f}, look.limbs);
        addPart(root, left ? "leftArm" : "rightArm", left ? BodyPart::leftArm : BodyPart::rightArm,
                {side * 0.17f * h, shoulder, 0.0f}, MeshShape::capsule,
                {limb * 0.85f, armLength, limb * 0.85f}, {0.0f, -armLength * 0.5f, 0.0f},
                left ? look.limbs : look.body);
    }
    if (look.armed) {
        // Held ahead at chest height on the right, pointing forward; the arms reach for it
        // when the character aims.
        addPart(root, "weapon", BodyPart::weapon, {0.17f * h, shoulder - 0.1f * h, 0.0f},
                MeshShape::box, {0.05f * h, 0.07f * h, 0.3f * h}, {0.0f, 0.0f, 0.2f * h},
                look.weapon, look.weaponGlow);
    }
    return root;
}

}  // namespace engine
