// A handler that throws during a frame is logged with its object and handler; the rest of the
// frame, and the frames after it, go on.

#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// The place where Broken throws. Routine and EndOfFrameRoutine differ only in the wait that comes
// before the throw.
enum class Handler { Start, Update, FixedUpdate, LateUpdate, Routine, EndOfFrameRoutine, Trigger };

// Throws from the handler it is told to, every time it runs.
class Broken : public Behaviour {
  public:
    explicit Broken(Handler where) : where_(where) {}
    // For the two routine cases start itself succeeds and only launches the routine that fails
    // later.
    void start() override {
        fail(Handler::Start);
        if (where_ == Handler::Routine) startRoutine(failing(false));
        if (where_ == Handler::EndOfFrameRoutine) startRoutine(failing(true));
    }
    void update() override { fail(Handler::Update); }
    void fixedUpdate() override { fail(Handler::FixedUpdate); }
    void lateUpdate() override { fail(Handler::LateUpdate); }
    void onTriggerEnter(Collider&) override { fail(Handler::Trigger); }

  private:
    // Each handler passes its own name, so only the one chosen for the case throws and the others
    // do nothing.
    void fail(Handler here) const {
        if (here == where_) throw std::runtime_error("broken on purpose");
    }
    // The wait ahead of the throw matters: an exception before the first wait would come out of
    // startRoutine and fail start instead of the routine. Being static, the coroutine holds no
    // pointer to the component, only its copied argument.
    static Routine failing(bool atEndOfFrame) {
        if (atEndOfFrame) {
            co_await endOfFrame();
        } else {
            co_await nextFrame();
        }
        throw std::runtime_error("broken on purpose");
    }
    Handler where_;
};

// Counts its frames; made after the broken one, so it runs after it in every pass.
class Counter : public Behaviour {
  public:
    int frames = 0;
    void update() override { ++frames; }
};

struct FailureCase {
    std::string name;
    Handler where;
    // The handler's label as the log writes it. Both routine cases share one, since the log does
    // not tell their waits apart.
    std::string logged;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class ContainedCall : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ContainedCall, IsLoggedWithTheObjectAndTheFrameGoesOn) {
    const FailureCase& c = GetParam();
    // Created before the runtime, so it is destroyed after it and captures during the runtime's
    // whole life.
    testing::LogCapture log;
    Runtime runtime;
    Object& broken = runtime.scene().createObject("brokenThing");
    broken.addComponent<Broken>(c.where);
    // onTriggerEnter is called by physics and not by the frame itself, so this case needs a second
    // object with a collider and a rigid body to meet the trigger.
    if (c.where == Handler::Trigger) {
        broken.addComponent<SphereCollider>().isTrigger = true;
        Object& faller = runtime.scene().createObject("faller");
        faller.transform().setPosition({0.0f, 0.5f, 0.0f});
        faller.addComponent<SphereCollider>().radius = 0.2f;
        faller.addComponent<RigidBody>();
    }
    auto& counter = runtime.scene().createObject("counter").addComponent<Counter>();
    // A broken update throws in each of these five frames, so the count of 5 also shows that
    // repeated failures do not stop the frame loop.
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_NO_THROW(runtime.step(0.05));
    EXPECT_EQ(counter.frames, 5) << "later behaviours of the same pass still ran";
    // The label, object name and message are searched as one phrase, so they must stand together
    // in the log.
    EXPECT_NE(log.text().find(c.logged + " of object 'brokenThing' failed: broken on purpose"),
              std::string::npos)
        << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ContainedCall,
    ::testing::Values(FailureCase{"Start", Handler::Start, "start"},
                      FailureCase{"Update", Handler::Update, "update"},
                      FailureCase{"FixedUpdate", Handler::FixedUpdate, "fixedUpdate"},
                      FailureCase{"LateUpdate", Handler::LateUpdate, "lateUpdate"},
                      FailureCase{"Routine", Handler::Routine, "a routine"},
                      FailureCase{"EndOfFrameRoutine", Handler::EndOfFrameRoutine, "a routine"},
                      FailureCase{"Trigger", Handler::Trigger, "onTriggerEnter"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
