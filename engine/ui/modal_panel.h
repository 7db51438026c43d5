#pragma once
// ModalPanel: a panel shown above the rest of its screen. While its object is active, its
// backdrop (a full-window dimming image drawn just before the panel, usually its previous
// sibling) is active too and takes the presses meant for what lies below. The back key
// (Escape, on release) calls onBack of the topmost open modal panel, the one opened last; one
// panel closes per press.

#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class ModalPanel : public Behaviour {
  public:
    Ref<Object> backdrop;
    // What the back key does: usually what the panel's close button does.
    Event<> onBack;

    // The open modal panel opened last, if any.
    static ModalPanel* topmost();
    // True once per back-key release: in the frame the back key was released, for the first
    // caller only. Panels take the press this way, and so does whatever else the back key opens
    // (the level's pause), so that one press never both closes one thing and opens another.
    static bool takeBackPress(Runtime& runtime);

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void showBackdrop(bool shown);
};

}  // namespace engine::ui
