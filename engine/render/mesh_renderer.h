#pragma once
// MeshRenderer: makes its object visible as one procedural shape. Data only: the desktop app
// draws every live mesh renderer of the scene; headless runs ignore them.

#include "engine/math/math.h"
#include "engine/render/body_part.h"
#include "engine/render/mesh_shape.h"
#include "engine/scene/component.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshShape shape = MeshShape::box;
    // Bounding box of the shape in the object's local space, in metres (the object's scale
    // applies on top). A capsule of size (0.6, 1.8, 0.6) is 0.6 m wide and 1.8 m tall.
    Vec3 size{1.0f};
    // Centre of the shape in the object's local space.
    Vec3 offset{0.0f};
    Vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
    // Light the surface gives off, added after lighting; above 1 glows when bloom is on.
    Vec3 emissive{0.0f};
    // A part of a character model: the renderer poses it from the animation state of the
    // nearest animator above it (runs, aims, dives, dies). `none` is drawn as placed.
    BodyPart part = BodyPart::none;

    MeshRenderer() = default;
    MeshRenderer(MeshShape shape, Vec3 size, Vec4 colour)
        : shape(shape), size(size), colour(colour) {}
};

}  // namespace engine
