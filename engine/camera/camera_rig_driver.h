#pragma once
// CameraRigDriver: sits beside the main Camera and shows a virtual camera through it. Its
// owner calls manualUpdate() once per frame, after the rig's targets and values were set: the
// driver takes the live virtual camera with the highest priority (of its own scene, or of the
// current scene when the driver lives in the kept one), updates its placement for this
// camera's aspect, and copies the placement and the lens to the camera.

#include "engine/scene/component.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraRigDriver : public Component {
  public:
    // Throws std::logic_error naming the object when it carries no Camera.
    void manualUpdate();
    // The rig shown by the last manualUpdate (nullptr before the first or when none was live).
    VirtualCamera* shown() const;

  private:
    VirtualCamera* pick() const;

    Ref<VirtualCamera> shown_;
};

}  // namespace engine
