/*
 * Feeds SDL events to DeviceInput and reads the outcome through the engine's Input, so both halves
 * are tested together. Events change the device state through handle, and beginFrame then takes
 * that state as one frame; presses and releases are seen as differences between frames. Keyboard,
 * mouse, touch and controller all end in the same axes, buttons, keys and pointer. The early tests
 * build their events by hand, while the controller tests let SDL produce them from a virtual
 * joystick.
 */
#include "app/input/device_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace app {
namespace {

using engine::Button;
using engine::Key;

// Zero-initialised, so key.repeat is 0 and the event counts as a fresh press unless a test sets
// it.
SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// The position is in window points from the top left, as SDL reports it, not in the engine's
// pixels from the bottom left.
SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Finger positions are fractions of the window, 0 to 1 from the top left. The id ties the down,
// motion and up events of one finger together.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Feeds the device source into a real engine Input, as the runtime does once a frame.
class DeviceInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devices = std::make_shared<DeviceInput>();
        // The screen size in pixels, then the pixels per window point. Touch fractions and the
        // flipped y axis both depend on it, so it is set before any event arrives.
        devices->setScreen({800, 600}, {1.0f, 1.0f});
        input.setSource(devices);
    }
    // All events of one call fall within the same frame, because beginFrame comes after the last
    // of them. With no events it just moves on a frame, which lets the previous frame's presses
    // and releases expire.
    void frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events)
            devices->handle(e);
        input.beginFrame();
    }

    std::shared_ptr<DeviceInput> devices;
    engine::Input input;
};

struct StickCase {
    const char* name;
    std::vector<SDL_Keycode> held;
    float horizontal;
    float vertical;
};

// Uses WithParamInterface and not TestWithParam, since the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class KeyboardStickTest : public DeviceInputTest,
                          public ::testing::WithParamInterface<StickCase> {};

TEST_P(KeyboardStickTest, HeldKeysMakeTheAxes) {
    for (SDL_Keycode key : GetParam().held)
        devices->handle(keyEvent(key, true));
    frame();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), GetParam().vertical);
}

// Up and right are positive. W with D gives (1, 1), not scaled to length 1; A with D gives -1 + 1
// = 0; and Up with W stays at 1, as two keys for one direction do not add up.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardStickTest,
    ::testing::Values(StickCase{"none", {}, 0, 0}, StickCase{"w", {SDLK_w}, 0, 1},
                      StickCase{"s", {SDLK_s}, 0, -1}, StickCase{"a", {SDLK_a}, -1, 0},
                      StickCase{"right_arrow", {SDLK_RIGHT}, 1, 0},
                      StickCase{"diagonal", {SDLK_w, SDLK_d}, 1, 1},
                      StickCase{"opposites_cancel", {SDLK_a, SDLK_d}, 0, 0},
                      StickCase{"arrow_and_letter_same_way", {SDLK_UP, SDLK_w}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceInputTest, FireAndSwapFollowTheirKeys) {
    frame({keyEvent(SDLK_SPACE, true)});
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_TRUE(input.getKey(Key::Space));
    // One frame holds both the release of Fire1 and the press of Fire2, so the two buttons must
    // change independently.
    frame({keyEvent(SDLK_SPACE, false), keyEvent(SDLK_k, true)});
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_TRUE(input.getButtonDown("Fire2"));
    frame({keyEvent(SDLK_k, false), keyEvent(SDLK_j, true)});
    EXPECT_TRUE(input.getButton("Fire1"));
    EXPECT_FALSE(input.getButton("Fire2"));
}

// Space and J both mean Fire1. The button goes up only when the last of its held keys does, so
// letting go of Space gives no release.
TEST_F(DeviceInputTest, OneOfTwoKeysReleasedKeepsTheButtonHeld) {
    frame({keyEvent(SDLK_SPACE, true), keyEvent(SDLK_j, true)});
    frame({keyEvent(SDLK_SPACE, false)});
    EXPECT_TRUE(input.getButton("Fire1"));
    EXPECT_FALSE(input.getButtonUp("Fire1"));
}

// Press and release arrive before the same beginFrame, so the final state alone would show
// nothing. The press is reported in this frame and the release is held back to the next, which is
// why the empty frame below sees the key go up.
TEST_F(DeviceInputTest, ATapWithinOneFrameStillCounts) {
    frame({keyEvent(SDLK_ESCAPE, true), keyEvent(SDLK_ESCAPE, false)});
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::Escape)) << "the back key is read on release";
    frame({mouseButton(true, 10, 20), mouseButton(false, 10, 20)});
    EXPECT_TRUE(input.pointerDown());
}

TEST_F(DeviceInputTest, NamedKeysFollowTheirBindings) {
    frame({keyEvent(SDLK_RETURN, true), keyEvent(SDLK_KP_0, true), keyEvent(SDLK_KP_1, true)});
    EXPECT_TRUE(input.getKeyDown(Key::Return));
    EXPECT_TRUE(input.getKey(Key::Keypad0));
    EXPECT_TRUE(input.getKey(Key::Keypad1));
}

TEST_F(DeviceInputTest, KeyRepeatsAreNotNewPresses) {
    frame({keyEvent(SDLK_SPACE, true)});
    SDL_Event repeat = keyEvent(SDLK_SPACE, true);
    // The repeat comes after the release in the same frame; if it counted as a press, Fire1 would
    // be held again.
    repeat.key.repeat = 1;
    frame({keyEvent(SDLK_SPACE, false), repeat});
    EXPECT_FALSE(input.getButton("Fire1"));
}

TEST_F(DeviceInputTest, TheMouseIsThePointerInPixelsFromTheBottomLeft) {
    devices->setScreen({1600, 1200}, {2.0f, 2.0f});  // high-DPI: two pixels per point
    frame({mouseButton(true, 100, 50)});
    EXPECT_TRUE(input.pointerDown());
    // Point (100, 50) at two pixels per point is pixel (200, 100) from the top, so y becomes 1200
    // - 100 = 1100 from the bottom.
    EXPECT_EQ(input.pointerPosition(), engine::Vec2(200, 1200 - 100));
    frame({mouseButton(false, 100, 50)});
    EXPECT_TRUE(input.pointerUp());
}

TEST_F(DeviceInputTest, AFingerOutsideTheControlsIsThePointer) {
    frame({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)});
    EXPECT_TRUE(input.pointerDown());
    // 0.5 of 800 is x 400; 0.25 of 600 is 150 from the top, hence 450 from the bottom.
    EXPECT_EQ(input.pointerPosition(), engine::Vec2(400, 600 - 150));
    frame({finger(SDL_FINGERUP, 7, 0.5f, 0.25f)});
    EXPECT_TRUE(input.pointerUp());
}

TEST_F(DeviceInputTest, TouchControlsFeedTheAxesAndButtonsWhileShown) {
    devices->touchControls().setShown({true, true, true});
    const auto& layout = devices->touchControls().layout();
    glm::vec2 start = layout.stickHome;
    // The layout is in pixels, and dividing by the screen size gives the fractions that SDL's
    // finger events carry.
    auto normalised = [](glm::vec2 p) { return p / glm::vec2(800, 600); };
    glm::vec2 down = normalised(start);
    // Two radii from the stick's home, so an unclamped axis would read 2.
    glm::vec2 pushedRight = normalised(start + glm::vec2(layout.stickRadius * 2.0f, 0.0f));
    frame({finger(SDL_FINGERDOWN, 1, down.x, down.y),
           finger(SDL_FINGERMOTION, 1, pushedRight.x, pushedRight.y)});
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f) << "clamped to full deflection";
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(input.pointerHeld()) << "the stick finger is not the pointer";

    // Finger 1 is still down, so this continues the same drag. Screen y grows downwards, so minus
    // half a radius is half deflection up.
    glm::vec2 half = normalised(start + glm::vec2(0.0f, -layout.stickRadius * 0.5f));
    frame({finger(SDL_FINGERMOTION, 1, half.x, half.y)});
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(input.getAxisRaw("Vertical"), 0.5f, 1e-5f) << "up on screen is up on the stick";

    glm::vec2 attack = normalised(layout.attackCentre);
    // A second finger presses attack while the first stays on the stick; each control follows its
    // own finger.
    frame({finger(SDL_FINGERDOWN, 2, attack.x, attack.y)});
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    glm::vec2 swap = normalised(layout.swapCentre);
    frame({finger(SDL_FINGERUP, 2, attack.x, attack.y), finger(SDL_FINGERDOWN, 3, swap.x, swap.y)});
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    EXPECT_TRUE(input.getButtonDown("Fire2"));

    // Fingers 1 and 3 are never lifted, so hiding the controls has to release the stick and the
    // swap button by itself.
    devices->touchControls().setShown({false, false, false});
    frame();
    EXPECT_FALSE(input.getButton("Fire2")) << "hidden controls let go";
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0.0f);
}

TEST_F(DeviceInputTest, HiddenButtonsDoNotTakeFingers) {
    // The third flag is the swap button's. A finger at its centre must then be treated like one on
    // empty screen.
    devices->touchControls().setShown({true, true, false});
    glm::vec2 swap = devices->touchControls().layout().swapCentre / glm::vec2(800, 600);
    frame({finger(SDL_FINGERDOWN, 4, swap.x, swap.y)});
    EXPECT_FALSE(input.getButton("Fire2"));
    EXPECT_TRUE(input.pointerDown()) << "the finger falls through to the pointer";
}

// A virtual game controller through SDL's own controller layer.
class ControllerInputTest : public DeviceInputTest {
  protected:
    static void SetUpTestSuite() {
        // Without this hint SDL drops joystick input while no window has the focus. It is set
        // before the subsystem starts.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    void SetUp() override {
        // The base fixture must come first, as pump needs its devices.
        DeviceInputTest::SetUp();
        deviceIndex =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(deviceIndex));
        // The test keeps its own handle to set the virtual axes and buttons. DeviceInput learns of
        // the controller separately, from the event that pump delivers.
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        pump();
        ASSERT_EQ(devices->controllerCount(), 1u);
    }
    void TearDown() override {
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(deviceIndex);
        // Delivers the removal event, so the check below shows that DeviceInput lets go of a
        // controller that is unplugged.
        pump();
        EXPECT_EQ(devices->controllerCount(), 0u);
    }
    // Hands SDL's queued events to the devices and reads a frame.
    void pump() {
        // The updates turn values set on the virtual joystick into queued events, which the loop
        // drains before the frame is read. Each setAxis or setButton call is therefore exactly one
        // frame, and the press and release checks rely on that.
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            devices->handle(event);
        input.beginFrame();
    }
    void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
        pump();
    }
    void setButton(SDL_GameControllerButton button, bool held) {
        SDL_JoystickSetVirtualButton(joystick, button, held ? SDL_PRESSED : SDL_RELEASED);
        pump();
    }

    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

// SDL's axes run from -32768 to 32767, and both ends must read as a full 1. SDL's y is negative
// when pushed away, so the sign is flipped. A value of 4000, about 0.12 of the range, lies inside
// the dead zone and reads as 0.
TEST_F(ControllerInputTest, LeftStickIsTheStickWithADeadZone) {
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 1.0f) << "pushing the stick away is up";
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, 4000);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0.0f) << "a resting stick's drift is ignored";
}

struct ControllerButtonCase {
    const char* name;
    SDL_GameControllerButton button;
    const char* engineButton;  // nullptr: the back key
};

class ControllerButtonTest : public ControllerInputTest,
                             public ::testing::WithParamInterface<ControllerButtonCase> {};

TEST_P(ControllerButtonTest, PressesTheGamesButton) {
    setButton(GetParam().button, true);
    // The back action is read as the Escape key and not as a named button, so it needs other
    // calls.
    if (GetParam().engineButton) {
        EXPECT_TRUE(input.getButtonDown(GetParam().engineButton));
    } else {
        EXPECT_TRUE(input.getKeyDown(Key::Escape));
    }
    setButton(GetParam().button, false);
    if (GetParam().engineButton) {
        EXPECT_TRUE(input.getButtonUp(GetParam().engineButton));
    } else {
        EXPECT_TRUE(input.getKeyUp(Key::Escape));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ControllerButtonTest,
    ::testing::Values(ControllerButtonCase{"a", SDL_CONTROLLER_BUTTON_A, "Fire1"},
                      ControllerButtonCase{"b", SDL_CONTROLLER_BUTTON_B, "Fire2"},
                      ControllerButtonCase{"shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                           "Fire2"},
                      ControllerButtonCase{"start", SDL_CONTROLLER_BUTTON_START, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerInputTest, EitherTriggerFires) {
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    // The right trigger is let go first, so that the last check depends on the left one alone. Its
    // 30000, about 0.92 of the range, shows that a press need not reach the end.
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_TRUE(input.getButtonUp("Fire1"));
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    EXPECT_TRUE(input.getButton("Fire1"));
}

}  // namespace
}  // namespace app
