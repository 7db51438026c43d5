/*
 * Checks that input is read once per frame. Tests write the wanted state to the scripted input,
 * step the runtime, and then read the result through the input object; a write is not seen until
 * that step. Down and up are found by comparing a frame with the one before.
 */
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Input, ButtonsReportHeldDownAndUpPerFrame) {
    Runtime runtime;
    ScriptedInput& script = runtime.input().scripted();
    const Input& input = runtime.input();
    struct Frame {
        bool press;
        bool held, down, up;
    };
    // One press held for two frames, then released for two. Down is true only in the first frame
    // and up only in the third, where the state differs from the frame before.
    const Frame frames[] = {{true, true, true, false},
                            {true, true, false, false},
                            {false, false, false, true},
                            {false, false, false, false}};
    for (const Frame& f : frames) {
        script.setButton("Fire1", f.press);
        script.setKey(Key::Escape, f.press);
        script.setPointer(f.press, {10, 20});
        runtime.step(0.1);
        EXPECT_EQ(input.getButton("Fire1"), f.held);
        EXPECT_EQ(input.getButtonDown("Fire1"), f.down);
        EXPECT_EQ(input.getButtonUp("Fire1"), f.up);
        EXPECT_EQ(input.getKeyDown(Key::Escape), f.down);
        EXPECT_EQ(input.getKeyUp(Key::Escape), f.up);
        EXPECT_EQ(input.pointerDown(), f.down);
        // A button that was not pressed reads false, whereas an unknown name throws.
        EXPECT_FALSE(input.getButton("Fire2"));
    }
    // The position outlasts the release of the pointer.
    EXPECT_EQ(input.pointerPosition(), Vec2(10, 20));
}

TEST(Input, HeldControlsReadNothingWhileKeysStillRead) {
    Runtime runtime;
    ScriptedInput& script = runtime.input().scripted();
    Input& input = runtime.input();
    // Set before the step, so the axis and button written next are hidden from the first frame on.
    input.holdControls(true);
    script.setAxis("Vertical", 1.0f);
    script.setButton("Fire2", true);
    script.setKey(Key::Escape, true);
    runtime.step(0.1);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(input.getButton("Fire2"));
    EXPECT_FALSE(input.getButtonDown("Fire2"));
    EXPECT_TRUE(input.getKeyDown(Key::Escape)) << "the back key still closes the pause";
    // The button stayed pressed in the script throughout. On release it reads as held but not as
    // newly pressed, so letting go of the hold does not fire an action by itself.
    input.holdControls(false);
    runtime.step(0.1);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(input.getButton("Fire2"));
    EXPECT_FALSE(input.getButtonDown("Fire2")) << "a button kept down is not pressed anew";
}

TEST(Input, AxesAreRawAndNamesAreChecked) {
    Runtime runtime;
    ScriptedInput& script = runtime.input().scripted();
    script.setAxis("Horizontal", -1.0f);
    script.setAxis("Vertical", 0.5f);
    EXPECT_EQ(runtime.input().getAxisRaw("Horizontal"), 0.0f);  // read when the frame begins
    runtime.step(0.1);
    EXPECT_EQ(runtime.input().getAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(runtime.input().getAxisRaw("Vertical"), 0.5f);
    // The script refuses values outside its range as soon as they are set. The next line uses a
    // valid value, so the name is its only fault.
    EXPECT_THROW(script.setAxis("Vertical", 1.5f), std::invalid_argument);
    EXPECT_THROW(script.setAxis("Sideways", 0.0f), std::invalid_argument);
    // Names are case-sensitive: "Horizontal" exists, "horizontal" does not.
    EXPECT_THROW((void)runtime.input().getAxisRaw("horizontal"), std::invalid_argument);
    EXPECT_THROW((void)runtime.input().getButton("Jump"), std::invalid_argument);
}

TEST(Input, PointerTakenByUiLastsOneFrame) {
    Runtime runtime;
    runtime.input().scripted().setPointer(true, {1, 1});
    runtime.step(0.1);
    runtime.input().setPointerOverUi(true);
    EXPECT_TRUE(runtime.input().pointerOverUi());
    // The new frame clears the mark even though the pointer is still pressed, so it has to be set
    // again in each frame that needs it.
    runtime.step(0.1);
    EXPECT_FALSE(runtime.input().pointerOverUi());
}

TEST(Input, KeyNamesRoundTrip) {
    // Relies on the key values running from 0 to kKeyCount - 1 without gaps. The round trip also
    // shows that no two keys share a name.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyNamed(keyName(key)), key);
    }
    EXPECT_FALSE(keyNamed("NoSuchKey"));
}

}  // namespace
}  // namespace engine
