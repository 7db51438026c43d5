// What a routine lets out during a frame reaches its owner, which need not be a behaviour; the
// routine is over and the owner's other routines and the frame go on.

#include "engine/routine/routine_owner.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Writes down each failure it is told of as "what: message".
class Owner : public RoutineOwner {
  public:
    std::vector<std::string> failures;
    std::size_t running() const { return ownedRoutines().size(); }

  protected:
    void routineFailed(std::string_view what, std::exception_ptr failure) override {
        try {
            // An exception_ptr cannot be read directly, so it is rethrown to get at the message.
            // Only std::exception is caught; a routine throwing anything else would let it escape
            // from here.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            failures.push_back(std::string(what) + ": " + e.what());
        }
    }
};

// The wait comes first so that the throw happens inside runtime.step and not inside the call that
// starts the routine.
Routine failAfterNextFrame() {
    co_await nextFrame();
    throw std::runtime_error("boom");
}

Routine failAtEndOfFrame() {
    co_await endOfFrame();
    throw std::runtime_error("boom");
}

// Here the condition throws and not the body, which is why its case expects the failure to be told
// as the wait of a routine.
Routine waitOnAFailingCondition() {
    co_await until([]() -> bool { throw std::runtime_error("boom"); });
}

Routine awaitAFailingRoutine(bool& resumedAfterIt) {
    co_await failAfterNextFrame();
    // Reached only if the awaited routine ends normally, so the flag shows whether the failure was
    // passed on to the awaiting routine.
    resumedAfterIt = true;
}

// Counts the frames it resumed in.
Routine tick(int& ticks) {
    for (;;) {
        co_await nextFrame();
        ++ticks;
    }
}

// One way for a routine to fail. The flag handed to failing is used by the nested case alone, and
// told is the text expected in front of ": boom".
struct OwnerCase {
    std::string name;
    std::function<Routine(bool&)> failing;
    std::string told;
    friend void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.name; }
};

class RoutineFailure : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(RoutineFailure, ReachesItsOwnerAndEndsOnlyThatRoutine) {
    const OwnerCase& c = GetParam();
    Runtime runtime;
    Owner owner;
    int ticks = 0;
    bool resumedAfterIt = false;
    // The failing routine is started before the ticking one, so its failure must not cost the
    // ticking one that frame: three steps have to give three ticks.
    ASSERT_TRUE(runtime.routines().start(owner, c.failing(resumedAfterIt)));
    ASSERT_TRUE(runtime.routines().start(owner, tick(ticks)));
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_NO_THROW(runtime.step(0.1));
    EXPECT_EQ(owner.failures, (std::vector<std::string>{c.told + ": boom"}));
    EXPECT_FALSE(resumedAfterIt) << "a routine awaiting a failed one fails with it";
    EXPECT_EQ(ticks, 3) << "the owner's other routine went on";
    // The routine left is tick, which loops for ever and so has to be stopped explicitly.
    EXPECT_EQ(owner.running(), 1u);
    runtime.routines().stopAll(owner);
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RoutineFailure,
    ::testing::Values(
        OwnerCase{"BodyAfterAWait", [](bool&) { return failAfterNextFrame(); }, "a routine"},
        OwnerCase{"BodyAtTheEndOfAFrame", [](bool&) { return failAtEndOfFrame(); }, "a routine"},
        OwnerCase{"WaitCondition", [](bool&) { return waitOnAFailingCondition(); },
                  "the wait of a routine"},
        OwnerCase{"NestedRoutine", [](bool& resumed) { return awaitAFailingRoutine(resumed); },
                  "a routine"}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST(RoutineFailure, BeforeItsFirstWaitReachesWhoeverStartedIt) {
    Runtime runtime;
    Owner owner;
    auto failAtOnce = []() -> Routine {
        throw std::runtime_error("boom");
        // Never reached, but it makes the lambda a coroutine. Without it the lambda would be a
        // plain function that throws when called, before there is a routine to start.
        co_return;
    };
    // With no wait passed yet, the caller of start gets the exception and routineFailed is not
    // called.
    EXPECT_THROW((void)runtime.routines().start(owner, failAtOnce()), std::runtime_error);
    EXPECT_TRUE(owner.failures.empty());
    EXPECT_EQ(owner.running(), 0u);
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace engine
