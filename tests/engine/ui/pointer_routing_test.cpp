/*
 * Follows a pointer press from the screen to the widget that takes it, and checks the rectangles
 * this depends on. Canvases are ranked by sort order and widgets within a canvas by drawing order;
 * the topmost image that accepts raycasts takes the press, and a selectable on it or above it in
 * the hierarchy reacts. A press that nothing takes is left to the world. Most tests place
 * overlapping boxes, tap a point and count clicks; coordinates start at the bottom left, with y
 * growing upwards.
 */
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_system.h"

#include "ui/ui_fixture.h"

namespace engine {
namespace {

using Routing = engine::testing::UiTest;

// A behaviour that taps the world the way tap-to-lock does: only presses no widget took.
class WorldTaps : public Behaviour {
  public:
    int taps = 0;
    void update() override {
        if (runtime().input().pointerDown() && !runtime().input().pointerOverUi()) ++taps;
    }
};

TEST_F(Routing, AClickReachesOnlyTheTopmostWidgetUnderThePointer) {
    int lowerClicks = 0;
    int upperClicks = 0;
    button("lower", {100, 100}, {200, 100}, lowerClicks);
    button("upper", {250, 120}, {200, 100}, upperClicks);  // drawn later: on top where they overlap

    // The lower button spans x 100..300 and y 100..200, the upper one x 250..450 and y 120..220,
    // so (275, 150) is in both and (150, 150) in the lower one alone.
    EXPECT_TRUE(tap({275, 150}));
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_TRUE(tap({150, 150}));
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_EQ(upperClicks, 1);
}

TEST_F(Routing, LaterCanvasesInSortOrderLieOnTop) {
    int menuClicks = 0;
    int popupClicks = 0;
    Object& popupScreen = scene.createObject("popup screen");
    auto& popupCanvas = popupScreen.addComponent<ui::Canvas>();
    popupCanvas.referenceResolution = {1280.0f, 720.0f};
    popupCanvas.sortOrder = 5;
    button("popup", {100, 100}, {200, 200}, popupClicks, &popupScreen);
    button("menu", {100, 100}, {200, 200}, menuClicks);  // later in hierarchy, lower canvas

    tap({150, 150});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(menuClicks, 0);
    // The order is read again at the next tap: -1 puts the popup under the fixture's canvas
    // without rebuilding anything.
    popupCanvas.sortOrder = -1;
    tap({150, 150});
    EXPECT_EQ(menuClicks, 1);
}

TEST_F(Routing, APressTakenByTheUiIsNotATapOnTheWorld) {
    Object& world = scene.createObject("player");
    auto& taps = world.addComponent<WorldTaps>();
    int clicks = 0;
    button("fire", {0, 0}, {100, 100}, clicks);
    Object& panel = box("panel", {500, 500}, {200, 100});
    panel.addComponent<ui::Image>();  // no selectable: it still blocks

    EXPECT_TRUE(tap({50, 50}));
    EXPECT_TRUE(tap({550, 550}));
    // Both taps landed on widgets, the button and the bare panel, so the world behaviour counted
    // neither.
    EXPECT_EQ(taps.taps, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(tap({900, 300}));
    EXPECT_EQ(taps.taps, 1);
}

TEST_F(Routing, InactiveDisabledAndNonInteractableWidgets) {
    int clicks = 0;
    int behindClicks = 0;
    button("behind", {0, 0}, {300, 300}, behindClicks);
    ui::Button& front = button("front", {0, 0}, {300, 300}, clicks);

    front.setInteractable(false);  // still on top: takes the press, does nothing
    EXPECT_TRUE(tap({10, 10}));
    // The sum covers both buttons: the disabled one does nothing, and the press does not fall
    // through to the one behind.
    EXPECT_EQ(clicks + behindClicks, 0);
    EXPECT_EQ(front.state(), ui::SelectionState::Disabled);

    front.setInteractable(true);
    front.object().setActive(false);  // gone: the one behind gets it
    tap({10, 10});
    EXPECT_EQ(behindClicks, 1);

    front.object().setActive(true);
    front.object().getComponent<ui::Image>()->raycastTarget = false;  // not hit-tested
    tap({10, 10});
    EXPECT_EQ(behindClicks, 2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, ALabelOverAButtonPassesThePressToIt) {
    int clicks = 0;
    ui::Button& play = button("play", {0, 0}, {300, 100}, clicks);
    Object& label = box("label", {0, 0}, {300, 100}, &play.object());
    // The label is made a raycast target on purpose, so that it is what the press hits. The click
    // then has to travel up from the label to its parent button.
    label.addComponent<ui::Text>("<b>PLAY</b>").raycastTarget = true;
    tap({20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, AClickNeedsThePressAndTheReleaseOnTheSameWidget) {
    int aClicks = 0;
    int bClicks = 0;
    ui::Button& a = button("a", {0, 0}, {100, 100}, aClicks);
    button("b", {200, 0}, {100, 100}, bClicks);

    // The pointer is moved by hand because a tap presses and releases at one point. Each change
    // needs its own step for the UI to see press, drag and release as separate events.
    runtime.input().scripted().setPointer(true, {50, 50});
    runtime.step(0.02);
    EXPECT_TRUE(a.pressed());
    EXPECT_EQ(a.state(), ui::SelectionState::Pressed);
    runtime.input().scripted().setPointer(true, {250, 50});  // dragged off onto b
    runtime.step(0.02);
    EXPECT_TRUE(runtime.input().pointerOverUi());
    runtime.input().scripted().setPointer(false, {250, 50});
    runtime.step(0.02);
    // Neither button clicks: a had the press but not the release, b the release but not the press.
    EXPECT_EQ(aClicks + bClicks, 0);
    EXPECT_FALSE(a.pressed());
}

TEST_F(Routing, ToggleClicksFlipAndGroupsStayExclusive) {
    Object& tabs = box("tabs", {0, 0}, {600, 100});
    auto& group = tabs.addComponent<ui::ToggleGroup>();
    std::vector<ui::Toggle*> toggles;
    std::vector<bool> seen;
    for (int i = 0; i < 3; ++i) {
        Object& tab = box("tab" + std::to_string(i), {i * 200.0f, 0.0f}, {200, 100}, &tabs);
        tab.addComponent<ui::Image>();
        auto& toggle = tab.addComponent<ui::Toggle>();
        // Joining the group comes before any toggle is switched on, so the group can turn the
        // others off from the first change.
        toggle.setGroup(&group);
        toggle.onValueChanged.add([&seen](bool on) { seen.push_back(on); });
        toggles.push_back(&toggle);
    }
    toggles[0]->setIsOn(true);
    // The tabs are 200 wide, so x = 250 falls on the second one.
    tap({250, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    tap({250, 50});  // the group keeps one tab on
    EXPECT_TRUE(toggles[1]->isOn());
    // The tab going off hears it before the one coming on.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    group.allowSwitchOff = true;
    tap({250, 50});
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST_F(Routing, CanvasesScaleFromTheirReferenceResolution) {
    ui::UiSystem::setScreenSize({2560.0f, 1440.0f});
    // The window is twice the canvas's 1280 x 720 reference in both directions.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    int clicks = 0;
    ui::Button& corner = button("corner", {100, 100}, {100, 50}, clicks);
    EXPECT_EQ(corner.screenRect(), (ui::Rect{{200, 200}, {200, 100}}));
    // Taps are in window pixels: the button covers 200..400 by 200..300 there, so this point hits,
    // though it would miss the unscaled rectangle.
    tap({390, 290});
    EXPECT_EQ(clicks, 1);

    ui::UiSystem::setScreenSize({1280.0f, 1440.0f});  // half the width, twice the height
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    canvas.matchWidthOrHeight = 0.5f;
    // The blend is geometric: with ratios 1 and 2 an even match gives the square root of 2, about
    // 1.414, and not the average 1.5.
    EXPECT_NEAR(canvas.scaleFactor(), std::sqrt(2.0f), 1e-5f);
    EXPECT_THROW(ui::UiSystem::setScreenSize({0.0f, 10.0f}), std::invalid_argument);
}

TEST_F(Routing, RectanglesFollowAnchorsAndPivots) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        ui::Rect expected;
    };
    const ui::Rect parent{{100, 50}, {400, 200}};
    // The size is the anchor span plus sizeDelta, and the pivot is the point of the rectangle
    // placed at the anchor position. In the second row both anchors are the parent's top right
    // corner (500, 250); moved by -10 this is (490, 240), and a 50 x 20 box hung by its own top
    // right corner starts at (440, 220). In the last row the width stretches to 400, and the top
    // edge is at 250 - 5 = 245, so the box starts at 215.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {{250, 130}, {100, 40}}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {{440, 220}, {50, 20}}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{110, 60}, {380, 180}}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {{100, 215}, {400, 30}}},
    };
    Object& node = box("node", {0, 0}, {1, 1});
    auto& place = *node.getComponent<ui::RectTransform>();
    for (const Case& c : cases) {
        place.anchorMin = c.anchorMin;
        place.anchorMax = c.anchorMax;
        place.pivot = c.pivot;
        place.anchoredPosition = c.position;
        place.sizeDelta = c.sizeDelta;
        const ui::Rect got = place.rectIn(parent);
        EXPECT_EQ(got, c.expected)
            << got.min.x << "," << got.min.y << " " << got.size.x << "x" << got.size.y;
    }
    Object& loose = scene.createObject("loose");
    // An object with no canvas above it has no canvas space to be measured in, so the call throws.
    EXPECT_THROW((void)loose.addComponent<ui::RectTransform>().canvasRect(), std::logic_error);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Marks the fixture's screen as kept, loads a second scene and taps a button in each. The kept
// screen has to be marked before the load, or its button would go with the old scene. Routing must
// then look at both scenes yet visit each canvas once; a canvas visited twice could give two
// clicks for one tap.
TEST_F(Routing, CanvasesKeptAcrossLoadsAreRoutedOnceBesideTheCurrentScenes) {
    runtime.registerScene(1, [](Scene& scene) {
        Object& menu = scene.createObject("menu");
        menu.addComponent<ui::Canvas>().referenceResolution = {1280.0f, 720.0f};
    });
    int keptClicks = 0;
    int sceneClicks = 0;
    ui::Button& kept = button("account", {0, 0}, {100, 100}, keptClicks);
    runtime.keepAcrossLoads(screen);
    tap({50, 50});  // only the kept scene has a UI now
    EXPECT_EQ(keptClicks, 1);

    runtime.loadScene(1);
    Object* menu = runtime.scene().find("menu");
    ASSERT_NE(menu, nullptr);
    // The parent is given explicitly, so that this button belongs to the loaded scene's canvas and
    // not to the kept screen.
    button("play", {200, 0}, {100, 100}, sceneClicks, menu);
    tap({50, 50});
    tap({250, 50});
    // One click came before the load and one after it.
    EXPECT_EQ(keptClicks, 2);  // one click per tap, though both scenes have a UI
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_EQ(ui::UiSystem::canvases(runtime).size(), 2u);
    EXPECT_TRUE(kept.isActiveAndEnabled());
}

}  // namespace
}  // namespace engine
