/*
 * Flattens the root canvases into a back-to-front draw list and routes the pointer through that
 * same list, so what is seen on top is what gets pressed. When a frame starts, one module lays out
 * the canvases, finds the topmost graphic under the pointer and climbs to the selectable that
 * receives it. The pressed and hovered selectables are remembered between frames, so drags and the
 * release go to the one that took the press. Enable and disable calls keep each module's list of
 * live canvases, which the static functions join across the current and kept scenes.
 */
#include "engine/ui/ui_system.h"

#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/vertical_layout.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::ui {

namespace {

Vec2& screen() {
    // One size shared by the whole process, used until setScreenSize replaces it.
    static Vec2 size{1280.0f, 720.0f};
    return size;
}

Rect intersect(const Rect& a, const Rect& b) {
    const Vec2 low = glm::max(a.min, b.min);
    const Vec2 high = glm::min(a.max(), b.max());
    // Rectangles that do not meet would get a negative size: 0 .. 10 and 20 .. 30 give 10 - 20 =
    // -10, held at 0.
    return {low, glm::max(high - low, Vec2{0.0f})};
}

// The rectangle of a node given its parent's: its own RectTransform's, or the parent's when
// it has none (plain objects pass the rectangle through).
Rect rectOf(const Object& node, const Rect& parent) {
    const auto* place = node.getComponent<RectTransform>();
    return place ? place->rectIn(parent) : parent;
}

void collect(Object& node, const Rect& rect, Canvas& canvas, float scale, std::optional<Rect> clip,
             std::vector<UiDrawItem>& out) {
    // A node's graphics go in before its children's, so children lie on top. Rectangles travel
    // down in canvas units and are scaled to pixels only for the items.
    for (const auto& component : node.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic && graphic->isActiveAndEnabled())
            out.push_back({graphic, &canvas, rect.scaled(scale), clip});
    }
    // Narrowed after the node's own graphics were added, so a scroll view clips its children but
    // not itself. The clip is passed by value and does not reach siblings.
    if (auto* view = node.getComponent<ScrollView>(); view && view->isActiveAndEnabled())
        clip = clip ? intersect(*clip, rect.scaled(scale)) : rect.scaled(scale);
    for (Transform* child : node.transform().children()) {
        Object& next = child->object();
        if (next.activeSelf()) collect(next, rectOf(next, rect), canvas, scale, clip, out);
    }
}

void layoutTree(Object& node, std::vector<ScrollView*>& views) {
    // Applied before going down, so an outer stack places its children before their own stacks
    // run.
    if (auto* stack = node.getComponent<VerticalLayout>(); stack && stack->isActiveAndEnabled())
        stack->apply();
    if (auto* view = node.getComponent<ScrollView>(); view && view->isActiveAndEnabled())
        views.push_back(view);
    for (Transform* child : node.transform().children()) {
        if (child->object().activeSelf()) layoutTree(child->object(), views);
    }
}

Selectable* nearestSelectable(Object& from) {
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        // A disabled selectable is passed over and the climb goes on, but one that is merely not
        // interactable is returned and so still takes the press.
        if (auto* found = t->object().getComponent<Selectable>();
            found && found->isActiveAndEnabled())
            return found;
        if (auto* root = t->object().getComponent<Canvas>(); root && root->isRoot()) break;
    }
    return nullptr;
}

Graphic* topmost(const std::vector<UiDrawItem>& items, Vec2 pixel) {
    // Walks backwards because the last item drawn is on top. Graphics that are no raycast target,
    // or are clipped away at this pixel, let the search go on beneath them.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->canvas->mode != CanvasMode::ScreenSpace || !item->graphic->raycastTarget)
            continue;
        if (item->rect.contains(pixel) && (!item->clip || item->clip->contains(pixel)))
            return item->graphic;
    }
    return nullptr;
}

Selectable* receiverAt(const std::vector<UiDrawItem>& items, Vec2 pixel) {
    Graphic* hit = topmost(items, pixel);
    return hit ? nearestSelectable(hit->object()) : nullptr;
}

Vec2 toCanvas(const Selectable& selectable, Vec2 pixel) {
    const Canvas* root = selectable.canvas();
    // With a scale factor of 2, pixel (300, 100) is canvas point (150, 50).
    return root ? pixel / root->scaleFactor() : pixel;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : SceneModule(scene) {
    // Canvases moved into the kept scene need a module there to be seen.
    Scene& kept = scene.runtime().keptScene();
    // The test keeps the kept scene's module from requesting itself during its own construction.
    if (&scene != &kept) kept.module<UiSystem>();
    frameListener_ = scene.runtime().frameStarted().add([this] {
        if (routesThisFrame()) route();
    });
}

UiSystem::~UiSystem() {
    // The listener captures this module, so it must not stay registered after it.
    scene().runtime().frameStarted().remove(frameListener_);
}

Vec2 UiSystem::screenSize() {
    return screen();
}

void UiSystem::setScreenSize(Vec2 pixels) {
    // Written as a negated comparison so that not-a-number, which fails every comparison, is
    // refused too.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !std::isfinite(pixels.x) ||
        !std::isfinite(pixels.y)) {
        throw std::invalid_argument(
            fmt::format("window size {} x {} is not positive", pixels.x, pixels.y));
    }
    screen() = pixels;
}

void UiSystem::componentEnabled(Component& component) {
    if (auto* canvas = dynamic_cast<Canvas*>(&component)) {
        // A canvas listed twice would be drawn twice.
        if (std::find(live_.begin(), live_.end(), canvas) == live_.end()) live_.push_back(canvas);
    }
}

void UiSystem::componentDisabled(Component& component) {
    if (auto* canvas = dynamic_cast<Canvas*>(&component)) std::erase(live_, canvas);
}

std::vector<Canvas*> UiSystem::canvases(Runtime& runtime) {
    std::vector<Canvas*> roots;
    for (Scene* scene : {&runtime.keptScene(), &runtime.scene()}) {
        if (const auto* ui = scene->findModule<UiSystem>()) {
            for (Canvas* canvas : ui->live_) {
                if (canvas->isRoot()) roots.push_back(canvas);
            }
        }
    }
    // The stable sort keeps the gathering order among equal sort orders, so canvases of the kept
    // scene come first and lie beneath those of the current scene.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

void UiSystem::layout(Runtime& runtime) {
    std::vector<ScrollView*> views;
    for (Canvas* canvas : canvases(runtime))
        layoutTree(canvas->object(), views);
    // Scroll bounds need the content's final size, so they come after every layout.
    for (ScrollView* view : views)
        view->clampContent();
}

std::vector<UiDrawItem> UiSystem::drawList(Runtime& runtime) {
    // Layout runs on every call, so the rectangles reflect the current tree; a raycast pays for it
    // as well.
    layout(runtime);
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : canvases(runtime))
        collect(canvas->object(), {Vec2{0.0f}, canvas->size()}, *canvas, canvas->scaleFactor(),
                std::nullopt, items);
    return items;
}

Graphic* UiSystem::raycast(Runtime& runtime, Vec2 pixel) {
    return topmost(drawList(runtime), pixel);
}

bool UiSystem::routesThisFrame() const {
    Runtime& runtime = scene().runtime();
    // Both scenes can have a listening module, but only one may route, or a press would be
    // delivered twice. The kept scene's module steps in when the current scene has none.
    if (&scene() == &runtime.scene()) return true;
    return runtime.scene().findModule<UiSystem>() == nullptr;
}

void UiSystem::route() {
    Runtime& runtime = scene().runtime();
    Input& input = runtime.input();
    const Vec2 pixel = input.pointerPosition();
    const std::vector<UiDrawItem> items = drawList(runtime);
    Selectable* over = receiverAt(items, pixel);

    if (input.pointerDown()) {
        Graphic* hit = topmost(items, pixel);
        // Any raycast graphic takes the press, even with no selectable above it in the tree.
        pressTaken_ = hit != nullptr;
        Selectable* receiver = over;
        InputField* focused = InputField::focusedField();
        // The old field loses focus before the new receiver is pressed; a press on empty space
        // also ends the focus.
        if (focused && receiver != focused) focused->unfocus();
        pressed_.reset();
        // An unusable receiver leaves pressed_ empty, so no drag or release follows, though the
        // press still counts as taken.
        if (receiver && receiver->usable()) {
            pressed_ = receiver;
            receiver->press(toCanvas(*receiver, pixel));
        }
    } else if (input.pointerHeld()) {
        if (Selectable* held = pressed_.get()) held->drag(toCanvas(*held, pixel));
    }
    // Must come before the release block clears pressTaken_, so that the release frame is also
    // marked as over the UI.
    if (pressTaken_ && (input.pointerHeld() || input.pointerUp())) input.setPointerOverUi(true);
    if (input.pointerUp()) {
        // Counts as a click only if the pointer is still over the selectable that was pressed. Not
        // tied to the branches above, so a press and release in one frame both arrive.
        if (Selectable* held = pressed_.get()) held->release(toCanvas(*held, pixel), over == held);
        pressed_.reset();
        pressTaken_ = false;
    }

    // Nothing is hovered while the pointer is held or in the frame it is released; hover can
    // return on the next frame.
    Selectable* hover = input.pointerHeld() || input.pointerUp() ? nullptr : over;
    if (hovered_.get() != hover) {
        // The old one is told before the new one, and only when the hovered selectable changes.
        if (Selectable* old = hovered_.get()) old->setHovered(false);
        if (hover) hover->setHovered(true);
        hovered_ = hover;
    }
}

}  // namespace engine::ui
