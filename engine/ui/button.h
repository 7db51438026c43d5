#pragma once
// Button: raises onClick when clicked (pressed and released over it) while usable.

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable {
  public:
    Event<> onClick;

    // A click from code (tests, bots, keyboard): raises onClick when usable; tells whether it
    // did.
    bool click();

  protected:
    void onPointerClick() override { click(); }
};

}  // namespace engine::ui
