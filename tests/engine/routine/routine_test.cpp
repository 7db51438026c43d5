/*
 * Exercises routines owned by a behaviour: when each kind of wait resumes, what ends a routine,
 * and that its locals go with it. A test puts a Runner on an object, starts a coroutine on it and
 * drives the runtime in steps of 0.1 s. The body runs up to its first wait inside startRoutine;
 * after that it moves on only within runtime.step. Runner notes the frame count at each mark, and
 * the first step counts as frame 1.
 */
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Runs one routine made by `body` and records at which frame each step resumed.
class Runner : public Behaviour {
  public:
    std::vector<std::int64_t> resumedAt;
    void mark() { resumedAt.push_back(runtime().time().frameCount()); }
};

// Counts live instances so tests can see that locals of a stopped routine were destroyed.
struct Local {
    explicit Local(int& counter) : live(counter) { ++live; }
    ~Local() { --live; }
    // A reference to a counter in the test, which is read after the routine and this object are
    // gone.
    int& live;
};

// The wait function is taken by value, so the coroutine frame keeps its own copy after the
// caller's temporary is gone; the Runner is only referenced and must outlive the routine. Calling
// wait() anew in each round starts every wait from the frame in which the one before it ended.
Routine waitThenMark(Runner& r, std::function<detail::Wait()> wait, int times) {
    for (int i = 0; i < times; ++i) {
        co_await wait();
        r.mark();
    }
}

struct WaitCase {
    std::string name;
    std::function<detail::Wait()> wait;
    float timeScale;
    std::vector<std::int64_t> expected;  // frames in which the routine resumed (dt = 0.1)
    friend void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }
};

class RoutineTiming : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineTiming, ResumesAtTheExpectedFrames) {
    const WaitCase& c = GetParam();
    Runtime runtime;
    runtime.time().setTimeScale(c.timeScale);
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    runner.startRoutine(waitThenMark(runner, c.wait, 3));
    // Eight frames fit three waits of 0.2 s but only two of 0.25 s: those resume in frames 3 and
    // 6, and the third would come in frame 9.
    for (int frame = 0; frame < 8; ++frame)
        runtime.step(0.1);
    EXPECT_EQ(runner.resumedAt, c.expected);
}

// At time scale 0.5 a step of 0.1 s adds 0.05 s of scaled time, so a wait of 0.1 s takes two
// frames and resumes in 2, 4 and 6. At scale 0 scaled time stands still and nothing resumes, while
// the realtime wait still gains 0.1 s a frame.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTiming,
    ::testing::Values(
        WaitCase{"NextFrame", [] { return nextFrame(); }, 1.0f, {1, 2, 3}},
        WaitCase{"EndOfFrame", [] { return endOfFrame(); }, 1.0f, {1, 2, 3}},
        WaitCase{"SecondsZeroIsNextFrame", [] { return seconds(0); }, 1.0f, {1, 2, 3}},
        WaitCase{"SecondsNegativeIsNextFrame", [] { return seconds(-1); }, 1.0f, {1, 2, 3}},
        // 0.25 s at 0.1 s a frame: due once 0.3 s have passed.
        WaitCase{"Seconds", [] { return seconds(0.25); }, 1.0f, {3, 6}},
        // Exact multiples of the frame time are not lost to rounding.
        WaitCase{"SecondsExactMultiple", [] { return seconds(0.2); }, 1.0f, {2, 4, 6}},
        WaitCase{"SecondsAtHalfSpeed", [] { return seconds(0.1); }, 0.5f, {2, 4, 6}},
        WaitCase{"SecondsHeldByTimeScaleZero", [] { return seconds(0.1); }, 0.0f, {}},
        WaitCase{
            "RealtimeIgnoresTimeScaleZero", [] { return secondsRealtime(0.2); }, 0.0f, {2, 4, 6}}),
    [](const auto& info) { return info.param.name; });

TEST(Routine, UntilChecksOnceAFrameStartingTheNextFrame) {
    Runtime runtime;
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    int checks = 0;
    bool open = false;
    auto body = [](Runner& r, int& checks, bool& open) -> Routine {
        // The captures refer to the coroutine's parameters, which live in its frame and so stay
        // valid while it waits here.
        co_await until([&] {
            ++checks;
            return open;
        });
        r.mark();
    };
    runner.startRoutine(body(runner, checks, open));
    runtime.step(0.1);
    runtime.step(0.1);
    // Frames 1 and 2 have checked and found it closed, so frame 3 is the first to pass. The fourth
    // step would raise checks to 4 if a finished wait were still polled.
    open = true;
    runtime.step(0.1);
    runtime.step(0.1);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(runner.resumedAt, (std::vector<std::int64_t>{3}));
}

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    Runtime runtime;
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    std::vector<std::string> steps;
    auto body = [](std::vector<std::string>& steps) -> Routine {
        steps.push_back("before");
        co_await nextFrame();
        steps.push_back("after");
    };
    const RoutineHandle handle = runner.startRoutine(body(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(runner.routineRunning(handle));
    runtime.step(0.1);
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
    // The handle outlives the routine and simply reports it as no longer running.
    EXPECT_FALSE(runner.routineRunning(handle));
}

TEST(Routine, NestedRoutineResumesItsCallerWhenDone) {
    Runtime runtime;
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    auto inner = [](Runner& r) -> Routine {
        co_await nextFrame();
        r.mark();
        co_await nextFrame();
        r.mark();
    };
    // inner is a capture, so the coroutine reaches it through this lambda object and not through
    // its own frame; outer must stay alive until the routine has read it.
    auto outer = [inner](Runner& r) -> Routine {
        co_await inner(r);
        r.mark();
        co_await nextFrame();
        r.mark();
    };
    runner.startRoutine(outer(runner));
    for (int i = 0; i < 5; ++i)
        runtime.step(0.1);
    // The inner routine marks frames 1 and 2. The outer one goes on in frame 2 without losing a
    // frame, then its own wait takes it to 3.
    EXPECT_EQ(runner.resumedAt, (std::vector<std::int64_t>{1, 2, 2, 3}));
}

TEST(Routine, EndsWithItsObjectAndDestroysItsLocals) {
    using Ending = std::function<void(Runtime&, Object&, Runner&, RoutineHandle)>;
    const std::vector<std::pair<std::string, Ending>> endings = {
        {"stopRoutine", [](Runtime&, Object&, Runner& r, RoutineHandle h) { r.stopRoutine(h); }},
        {"stopAllRoutines",
         [](Runtime&, Object&, Runner& r, RoutineHandle) { r.stopAllRoutines(); }},
        {"deactivate", [](Runtime&, Object& o, Runner&, RoutineHandle) { o.setActive(false); }},
        {"destroy", [](Runtime& rt, Object& o, Runner&, RoutineHandle) { rt.scene().destroy(o); }},
        {"scene load", [](Runtime& rt, Object&, Runner&, RoutineHandle) { rt.loadScene(0); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        Runtime runtime;
        // Needed by the scene load ending, which loads scene 0; an empty scene is enough.
        runtime.registerScene(0, [](Scene&) {});
        Object& object = runtime.scene().createObject("o");
        auto& runner = object.addComponent<Runner>();
        int live = 0;
        auto body = [](Runner& r, int& live) -> Routine {
            Local guard(live);
            for (;;) {
                co_await nextFrame();
                r.mark();
            }
        };
        const RoutineHandle handle = runner.startRoutine(body(runner, live));
        runtime.step(0.1);
        EXPECT_EQ(live, 1);
        // Some endings destroy the object and its runner, so from here on only live, a local of
        // the test, may be read.
        end(runtime, object, runner, handle);
        EXPECT_EQ(live, 0);
        // A routine still scheduled after its end would be resumed by this step.
        runtime.step(0.1);
    }
}

TEST(Routine, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    Runtime runtime;
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    runner.startRoutine(waitThenMark(
        runner, [] { return nextFrame(); }, 2));
    // Disabled before the first step, so both resumes happen while the behaviour is off.
    // Deactivating the whole object is different and ends its routines.
    runner.setEnabled(false);
    runtime.step(0.1);
    runtime.step(0.1);
    EXPECT_EQ(runner.resumedAt, (std::vector<std::int64_t>{1, 2}));
}

// The routine is executing when it deactivates its object, so it cannot be destroyed on the spot;
// it ends when it next suspends.
TEST(Routine, DeactivatingItsOwnObjectEndsTheRoutineAtItsNextWait) {
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    auto& runner = object.addComponent<Runner>();
    int live = 0;
    bool ranOn = false;
    auto body = [](Object& o, int& live, bool& ranOn) -> Routine {
        Local guard(live);
        co_await nextFrame();
        o.setActive(false);
        ranOn = true;  // the code up to the next wait still runs
        co_await nextFrame();
        ranOn = false;
    };
    runner.startRoutine(body(object, live, ranOn));
    runtime.step(0.1);
    EXPECT_TRUE(ranOn);
    // Checked after a single step: the locals are gone within that same frame, before the second
    // wait could have come due.
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

TEST(Routine, InactiveObjectCannotStartRoutines) {
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    auto& runner = object.addComponent<Runner>();
    object.setActive(false);
    int live = 0;
    auto body = [](int& live) -> Routine {
        Local guard(live);
        co_await nextFrame();
    };
    // The refused start gives a handle that tests false, and no local of the body is left alive.
    EXPECT_FALSE(runner.startRoutine(body(live)));
    EXPECT_EQ(live, 0);
}

TEST(Routine, AnExceptionEndsOnlyThatRoutineAndTheFrameGoesOn) {
    Runtime runtime;
    auto& runner = runtime.scene().createObject("o").addComponent<Runner>();
    auto failing = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("boom");
    };
    // Started first, so that its exception falls ahead of the marking routine in the frame.
    runner.startRoutine(failing());
    runner.startRoutine(waitThenMark(
        runner, [] { return nextFrame(); }, 2));
    EXPECT_NO_THROW(runtime.step(0.1));
    runtime.step(0.1);
    // By now the second routine has finished its two waits as well, so nothing is left running.
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
    EXPECT_EQ(runner.resumedAt, (std::vector<std::int64_t>{1, 2}))
        << "the routine after the failed one resumed in the same frame";
}

}  // namespace
}  // namespace engine
