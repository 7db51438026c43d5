#pragma once
// Canvas: the root of one screen of UI. A screen-space canvas is laid out at its reference
// resolution and scaled to the window: the scale factor blends the width ratio and the height
// ratio (geometrically) by matchWidthOrHeight (0: match the width, 1: match the height), and
// the canvas measures window size / scale factor canvas units. Root canvases draw in rising
// sortOrder (then in the order they went live); a Canvas under another canvas is a plain panel.
//
// A world-space canvas is a flat panel placed by its object's transform (one canvas unit is
// one world unit before the transform's scale); it is drawn in the 3D view and takes no
// pointer presses.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

enum class CanvasMode { ScreenSpace, WorldSpace };
enum class CanvasScaling { MatchWidthOrHeight, Expand };

class Canvas : public Component {
  public:
    CanvasMode mode = CanvasMode::ScreenSpace;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    CanvasScaling scaling = CanvasScaling::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Canvas units -> window pixels (1 for world-space canvases).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vec2 size() const;
    // No Canvas on any ancestor.
    bool isRoot() const;

    void awake() override;
};

}  // namespace engine::ui
