/*
 * Tests what Runtime does around scenes: loading them, keeping objects across loads, ordering the
 * slots of a frame, and turning real time into scaled time and fixed steps. Scenes are registered
 * as builder functions under an index and built by loadScene(), which acts at once between frames
 * but waits for the end of the frame when called from a handler. Handlers, modules and signal
 * callbacks append to one journal, so their relative order can be compared as a single list.
 */
#include "engine/scene/runtime.h"
#include "scene/recorder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// Requests a scene load from update() and records what happens in the rest of the frame.
class Loader : public Behaviour {
  public:
    Loader(Journal& journal, int target) : journal_(journal), target_(target) {}
    void update() override {
        runtime().loadScene(target_);
        // Written after loadScene() returns, which shows that the calling object survives its own
        // request.
        journal_.push_back("requested");
    }
    // Still runs in the frame that asked for the load, before the old scene goes.
    void lateUpdate() override { journal_.push_back("late"); }

  private:
    Journal& journal_;
    int target_;
};

TEST(Runtime, SceneLoadTakesEffectAfterTheFrameAndLaterStepsStillRun) {
    Journal journal;
    Runtime runtime;
    runtime.registerScene(0, [&](Scene& scene) {
        Object& o = scene.createObject("first");
        o.addComponent<Loader>(journal, 1);
        o.addComponent<Recorder>(journal, "old");
    });
    runtime.registerScene(1, [&](Scene& scene) {
        scene.createObject("second").addComponent<Recorder>(journal, "new");
    });
    runtime.loadScene(0);
    runtime.rendering().add([&] { journal.push_back("render"); });
    // Drops the awake and enable entries of the first build, so the list begins with the frame
    // itself.
    journal.clear();
    runtime.step(0.1);
    // The old scene finishes its frame, rendering included, before it is torn down. The new one is
    // built within the same step() but gets no start() until the next.
    EXPECT_EQ(journal, (Journal{"old.start", "requested", "old.update", "late", "render",
                                "old.disable", "old.destroy", "new.awake", "new.enable"}));
    EXPECT_EQ(runtime.scene().buildIndex(), 1);
    EXPECT_EQ(runtime.scene().find("first"), nullptr);
    EXPECT_NE(runtime.scene().find("second"), nullptr);
}

TEST(Runtime, RefsToSceneObjectsEmptyOnLoadButKeptObjectsSurvive) {
    Journal journal;
    Runtime runtime;
    Ref<Object> plain;
    Ref<Recorder> kept;
    runtime.registerScene(0, [&](Scene& scene) {
        plain = scene.createObject("plain");
        Object& keeper = scene.createObject("keeper");
        kept = keeper.addComponent<Recorder>(journal, "k");
        // Called while the scene is still being built, so the object moves to the kept scene
        // before its component has awoken.
        runtime.keepAcrossLoads(keeper);
    });
    runtime.registerScene(1, [](Scene&) {});
    runtime.loadScene(0);
    runtime.step(0.1);
    journal.clear();
    runtime.loadScene(1);
    // The load ran between frames, so the plain object is already gone here, without a step.
    EXPECT_FALSE(plain);
    ASSERT_TRUE(kept);
    EXPECT_EQ(&kept->object().scene(), &runtime.keptScene());
    runtime.step(0.1);
    EXPECT_EQ(journal, (Journal{"k.update"}));  // no handlers ran for the load itself
}

// The child's world position is {5,0,0} + {1,0,0} = {6,0,0}. Keeping it makes it a root with that
// position; had it kept its local values, it would sit at {1,0,0}. The parent stays behind in the
// old scene.
TEST(Runtime, KeepingAChildDetachesItWithItsWorldPlacement) {
    Runtime runtime;
    runtime.registerScene(0, [](Scene&) {});
    Object& parent = runtime.scene().createObject("parent");
    parent.transform().setPosition({5, 0, 0});
    Object& child = parent.createChild("child");
    child.transform().setLocalPosition({1, 0, 0});
    runtime.keepAcrossLoads(child);
    Ref<Object> childRef = child;
    runtime.loadScene(0);
    ASSERT_TRUE(childRef);
    EXPECT_EQ(childRef->transform().parent(), nullptr);
    EXPECT_TRUE(approxEqual(childRef->transform().position(), Vec3{6, 0, 0}));
}

TEST(Runtime, FrameOrderFollowsTheDocumentedSlots) {
    struct Probe : Behaviour {
        Journal& j;
        explicit Probe(Journal& journal) : j(journal) {}
        void start() override {
            j.push_back("start");
            // The routine waits for the next frame as its first act, so the first frame has no
            // routine entry. In the second it resumes after update and before the modules'
            // afterRoutines(), then once more after rendering.
            startRoutine(body());
        }
        void fixedUpdate() override { j.push_back("fixed"); }
        void update() override { j.push_back("update"); }
        void lateUpdate() override { j.push_back("late"); }
        Routine body() {
            for (;;) {
                co_await nextFrame();
                j.push_back("routine");
                co_await endOfFrame();
                j.push_back("endOfFrame");
            }
        }
    };
    struct Slots : SceneModule {
        Journal& j;
        Slots(Scene& s, Journal& journal) : SceneModule(s), j(journal) {}
        void fixedStep(float) override { j.push_back("physics"); }
        void afterRoutines(float) override { j.push_back("particles"); }
        void lateUpdate(float) override { j.push_back("camera"); }
    };
    Journal journal;
    Runtime runtime;
    // The scene is passed to the module's constructor first, followed by the arguments given here.
    runtime.scene().module<Slots>(journal);
    runtime.frameStarted().add([&] { journal.push_back("frameStarted"); });
    runtime.rendering().add([&] { journal.push_back("render"); });
    runtime.scene().createObject("o").addComponent<Probe>(journal);
    // A frame of 0.02 matches the default fixed step, so each frame holds exactly one fixed update
    // and one physics entry.
    runtime.step(0.02);
    runtime.step(0.02);
    EXPECT_EQ(journal,
              (Journal{"frameStarted", "start", "fixed", "physics", "update", "particles", "late",
                       "camera", "render", "frameStarted", "fixed", "physics", "update", "routine",
                       "particles", "late", "camera", "render", "endOfFrame"}));
}

TEST(Runtime, FixedStepsCatchUpWithinTheMaximumFrameTime) {
    struct Counter : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void fixedUpdate() override {
            ++steps;
            // Read inside fixedUpdate(), deltaTime() gives the fixed step of 0.02, not the 0.05 of
            // the frame around it.
            seenDelta = runtime().time().deltaTime();
        }
    };
    Runtime runtime;
    auto& counter = runtime.scene().createObject("o").addComponent<Counter>();
    runtime.step(0.05);  // 2 steps, 0.01 carried
    EXPECT_EQ(counter.steps, 2);
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
    runtime.step(0.03);  // 0.04 -> 2 steps
    EXPECT_EQ(counter.steps, 4);
    runtime.step(5.0);  // bounded: a third of a second of physics
    // A third of a second holds 16 whole steps of 0.02 (16.67 rounded down), where the full 5
    // seconds would ask for 250.
    EXPECT_EQ(counter.steps, 4 + 16);
    // The bound limits physics alone; outside the fixed steps, deltaTime() reports the full length
    // of the frame.
    EXPECT_FLOAT_EQ(runtime.time().deltaTime(), 5.0f);
    // With a scale of 0 the next second adds no game time, so the count stays at 20.
    runtime.time().setTimeScale(0);
    runtime.step(1.0);
    EXPECT_EQ(counter.steps, 20);
}

TEST(Runtime, TimeAdvancesScaledAndUnscaled) {
    Runtime runtime;
    runtime.time().setTimeScale(0.5f);
    runtime.step(0.1);
    runtime.step(0.1);
    EXPECT_EQ(runtime.time().frameCount(), 2);
    // Two steps of 0.1 at half speed give 2 x 0.05 = 0.1 of scaled time, against 0.2 unscaled.
    EXPECT_NEAR(runtime.time().time(), 0.1, 1e-6);
    EXPECT_NEAR(runtime.time().unscaledTime(), 0.2, 1e-9);
    EXPECT_FLOAT_EQ(runtime.time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(runtime.time().unscaledDeltaTime(), 0.1f);
}

TEST(Runtime, RejectsBadInput) {
    Runtime runtime;
    runtime.registerScene(0, [](Scene&) {});
    EXPECT_THROW(runtime.registerScene(0, [](Scene&) {}), std::invalid_argument);
    EXPECT_THROW(runtime.registerScene(-1, [](Scene&) {}), std::invalid_argument);
    // An unknown index is refused by the call itself.
    EXPECT_THROW(runtime.loadScene(7), std::out_of_range);
    EXPECT_THROW(runtime.step(-0.1), std::invalid_argument);
    // NaN compares false with everything, so a plain check for negative values would let it
    // through.
    EXPECT_THROW(runtime.step(std::nan("")), std::invalid_argument);
    EXPECT_THROW(runtime.time().setTimeScale(-1), std::invalid_argument);
    // Zero is a valid time scale, but a fixed step of zero could never use up the time it has to
    // cover.
    EXPECT_THROW(runtime.time().setFixedDeltaTime(0), std::invalid_argument);
    try {
        runtime.loadScene(7);
    } catch (const std::out_of_range& e) {
        // The message has to name the index, so that the failing load can be identified.
        EXPECT_NE(std::string(e.what()).find("7"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
