#pragma once
// UiSystem: the scene module of the UI. It knows the scene's live root canvases, lays them out
// and routes the primary pointer to their widgets at the start of every frame, before any
// behaviour's update, so that clicks are handled and Input::pointerOverUi() is set when the
// game reads the pointer.
//
// Routing: the topmost live raycast graphic under the pointer (screen-space canvases in
// draw order: rising sortOrder, then hierarchy order, later drawn on top) takes the press;
// it goes to the nearest Selectable on that graphic's object or above it. A press that lands
// on a graphic is taken by the UI (pointerOverUi is set while it is held and on its release),
// whether or not a selectable acts on it; a press on nothing unfocuses the text field. A
// release over the pressed selectable is its click. One module routes for the whole process:
// the current scene's, or the kept scene's when the current scene has no UI; it sees the
// canvases of both.

#include "engine/math/math.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_module.h"
#include "engine/ui/rect_transform.h"

#include <optional>
#include <vector>

namespace engine {
class Runtime;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;

// One graphic to draw, in order, with its rectangle in window pixels and the clipping of the
// scroll views it is in (world-space canvases: canvas units on the canvas plane).
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Rect rect;
    std::optional<Rect> clip;
};

class UiSystem : public SceneModule {
  public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    // The window's size in pixels (one window per process; 1280 x 720 until the app sets it).
    // Throws std::invalid_argument unless both sides are positive and finite.
    static Vec2 screenSize();
    static void setScreenSize(Vec2 pixels);

    // The live root canvases of the current and the kept scene, in draw order.
    static std::vector<Canvas*> canvases(Runtime& runtime);
    // Everything to draw this frame, bottom first (applies the layout first).
    static std::vector<UiDrawItem> drawList(Runtime& runtime);
    // The topmost raycast graphic under a window pixel (screen-space canvases only).
    static Graphic* raycast(Runtime& runtime, Vec2 pixel);
    // Applies the layout groups and scroll bounds of every live canvas.
    static void layout(Runtime& runtime);

    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    void route();
    bool routesThisFrame() const;

    std::vector<Canvas*> live_;
    ListenerHandle frameListener_;
    Ref<Selectable> pressed_;
    Ref<Selectable> hovered_;
    bool pressTaken_ = false;
};

}  // namespace engine::ui
