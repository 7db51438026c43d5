#pragma once
// VirtualCamera: a camera rig that places the main camera from a follow target and a look-at
// target. A CameraRigDriver on the main camera copies the placement of the live rig with the
// highest priority when its owner calls manualUpdate().
//
// Geometry of one update (screen fractions: x from the left edge, y from the TOP edge, 0 .. 1):
//  - The follow target F sits on the camera's view axis, `cameraDistance` in front of it: the
//    camera is at F - forward * cameraDistance. The camera is therefore behind the follow
//    target and, when it looks down, above it.
//  - The aim stage turns the camera (yaw about world up, then pitch; never roll) so that the
//    look-at target L is seen at (screenX, screenY). The turn is solved exactly, position and
//    rotation together: after the update L lies on the ray through that screen point while F
//    stays on the view axis at the camera distance. Framing L above the centre (screenY < 0.5)
//    with L at F's height pitches the camera down, so it rises above F.
//  - Dead zone: a box deadZoneWidth x deadZoneHeight (screen fractions) centred on the screen
//    position. While L, seen from the followed position with the previous rotation, is inside
//    it, the camera keeps its rotation and only follows; once L leaves, the camera turns just
//    enough to bring L back onto the box's edge.
//  - No follow target: the camera keeps its position and only aims. No look-at target: it
//    keeps its rotation and only follows. When L cannot be framed at the screen position
//    (it lies too close to F, or on the camera), the camera keeps its rotation.
//  - There is no damping: each update lands on the placement above. The rig writes its
//    placement into its own object's transform and the lens into its state; the driver copies
//    both to the main camera.

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <optional>

namespace engine {

class Object;

struct Lens {
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
};

// Keeps the camera at a distance from the follow target.
struct FollowStage {
    float cameraDistance = 3.0f;
};

// Turns the camera so that the look-at target sits at a screen position.
struct AimStage {
    float screenX = 0.5f;
    float screenY = 0.5f;
    float deadZoneWidth = 0.0f;
    float deadZoneHeight = 0.0f;
};

class VirtualCamera : public Component {
  public:
    Ref<Object> follow;
    Ref<Object> lookAt;
    Lens lens;
    FollowStage followStage;
    AimStage aimStage;
    // The driver shows the live rig with the highest priority (the most recently enabled one
    // among equals).
    int priority = 10;

    // Computes the placement for a picture of the given aspect (width / height) and writes it
    // into this object's transform. Throws std::logic_error naming the object for a lens or
    // distance that cannot make a placement.
    void updatePlacement(float aspect);

    // Where the look-at target is seen from the rig's current placement, as screen fractions
    // (x from the left, y from the top); nothing when it is behind the camera or there is no
    // look-at target.
    std::optional<Vec2> lookAtScreenPosition(float aspect) const;

    void awake() override;

  private:
    void checkSettings() const;
};

}  // namespace engine
