#pragma once
// NavSurface: builds the scene's navigation mesh from its static level geometry. It gathers
// the colliders that do not move by physics (live, not triggers, on no rigid body) on the
// chosen layers, either in the whole scene or only under a root object, and hands the mesh to
// the scene's NavWorld. The build is one call, made once the level's blocks are placed.

#include "engine/navigation/nav_build_settings.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {

class Object;

enum class NavCollectObjects : std::uint8_t {
    All,       // every static collider of the scene
    Children,  // the static colliders of `root` and the objects under it
};

class NavSurface final : public Component {
  public:
    // Designer values.
    NavCollectObjects collectObjects = NavCollectObjects::All;
    // With Children: the object whose subtree is gathered; empty means this surface's object.
    Ref<Object> root;
    LayerMask layerMask = kAllLayers;
    NavBuildSettings settings;

    // The static geometry the build would read now, in world space.
    NavGeometry gatherGeometry() const;
    // Gathers, builds and gives the mesh to the scene's NavWorld (agents are placed on it).
    // Throws std::invalid_argument or std::runtime_error naming this object when nothing is
    // gathered, a setting is out of range or the build fails.
    void buildNavMesh();
};

}  // namespace engine
