#pragma once
// TouchOnlyCanvas: keeps the Canvas on its object enabled exactly while the input has seen a
// touch screen, so on-screen controls stay off a desktop that has never been touched.

#include "engine/scene/behaviour.h"

namespace engine::ui {

class TouchOnlyCanvas : public Behaviour {
  public:
    // Throws std::logic_error naming the object when it carries no Canvas.
    void awake() override;
    void update() override;

  private:
    void follow();
};

}  // namespace engine::ui
