#pragma once
// A headless screen for the UI tests: a 1280 x 720 window showing one canvas laid out at the
// same reference resolution (one canvas unit is one pixel), and helpers that tap with the
// scripted pointer.

#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

class UiTest : public ::testing::Test {
  protected:
    Runtime runtime;
    Scene& scene = runtime.scene();
    Object& screen = scene.createObject("screen");
    ui::Canvas& canvas = screen.addComponent<ui::Canvas>();

    UiTest() {
        ui::UiSystem::setScreenSize({1280.0f, 720.0f});
        canvas.referenceResolution = {1280.0f, 720.0f};
    }

    // A box at `position` (its bottom-left corner, canvas units) under `parent`.
    Object& box(const std::string& name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& owner = parent ? *parent : screen;
        Object& made = owner.scene().createObject(name, &owner);
        auto& place = made.addComponent<ui::RectTransform>();
        place.anchorMin = place.anchorMax = Vec2{0.0f};
        place.pivot = Vec2{0.0f};
        place.anchoredPosition = position;
        place.sizeDelta = size;
        return made;
    }

    // An image with a button, counting its clicks.
    ui::Button& button(const std::string& name, Vec2 position, Vec2 size, int& clicks,
                       Object* parent = nullptr) {
        Object& made = box(name, position, size, parent);
        made.addComponent<ui::Image>();
        auto& pressable = made.addComponent<ui::Button>();
        pressable.onClick.add([&clicks] { ++clicks; });
        return pressable;
    }

    // Presses at the pixel for one frame and releases at `releaseAt` (default: the same place)
    // in the next; returns whether the UI took the press in the pressing frame.
    bool tap(Vec2 pixel, std::optional<Vec2> releaseAt = std::nullopt) {
        runtime.input().scripted().setPointer(true, pixel);
        runtime.step(0.02);
        const bool taken = runtime.input().pointerOverUi();
        runtime.input().scripted().setPointer(false, releaseAt.value_or(pixel));
        runtime.step(0.02);
        return taken;
    }
};

}  // namespace engine::testing
