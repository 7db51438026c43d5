// A handler that throws leaves the lifecycle sound: the step that ran it (an activation, a
// destroy, an added component, a scene's end) completes for every other object as if nothing
// had failed, the failure is logged with the object's name, and a frame goes on.

#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "log_capture.h"
#include "scene/recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using testing::entriesOf;
using testing::Journal;
using testing::Recorder;

enum class Handler { None, Awake, OnEnable, Update, OnDisable, OnDestroy };

// Throws from the handler it is told to, every time it runs; counts its updates.
class Broken : public Behaviour {
  public:
    Broken(Handler where, int& updates) : where_(where), updates_(updates) {}
    void awake() override { fail(Handler::Awake); }
    void onEnable() override { fail(Handler::OnEnable); }
    void update() override {
        ++updates_;
        fail(Handler::Update);
    }
    void onDisable() override { fail(Handler::OnDisable); }
    void onDestroy() override { fail(Handler::OnDestroy); }

  private:
    void fail(Handler here) const {
        if (here == where_) throw std::runtime_error("broken on purpose");
    }
    Handler where_;
    int& updates_;
};

// How many times the scene's modules heard of each component: added, enabled, disabled, removed.
using Notices = std::map<const Component*, std::array<int, 4>>;

class Ledger : public SceneModule {
  public:
    Ledger(Scene& scene, Notices& notices) : SceneModule(scene), notices_(notices) {}
    void componentAdded(Component& c) override { ++notices_[&c][0]; }
    void componentEnabled(Component& c) override { ++notices_[&c][1]; }
    void componentDisabled(Component& c) override { ++notices_[&c][2]; }
    void componentRemoved(Component& c) override { ++notices_[&c][3]; }

  private:
    Notices& notices_;
};

// What the bystander does to the panel in its first update.
enum class Trigger { Nothing, Activate, AddBroken, Deactivate, Destroy, LoadAnotherScene };

// Pulls the trigger in its first update; counts the frames in which its update ran.
class Bystander : public Behaviour {
  public:
    Bystander(Trigger trigger, Handler where, int& brokenUpdates, int& frames)
        : trigger_(trigger), where_(where), brokenUpdates_(brokenUpdates), frames_(frames) {}
    void update() override {
        if (frames_++ > 0) return;
        Object& panel = *scene().find("panel", true);
        switch (trigger_) {
            case Trigger::Nothing:
                break;
            case Trigger::Activate:
                panel.setActive(true);
                break;
            case Trigger::AddBroken:
                panel.addComponent<Broken>(where_, brokenUpdates_);
                break;
            case Trigger::Deactivate:
                panel.setActive(false);
                break;
            case Trigger::Destroy:
                scene().destroy(panel);
                break;
            case Trigger::LoadAnotherScene:
                runtime().loadScene(1);
                break;
        }
    }

  private:
    Trigger trigger_;
    Handler where_;
    int& brokenUpdates_;
    int& frames_;
};

constexpr int kFrames = 3;

// A scene with a bystander and a panel (a broken behaviour before a recorded sibling, and a
// recorded child) that runs three frames, may turn the panel off and on again, then ends by a
// scene load.
struct Outcome {
    Journal journal;
    int brokenUpdates = 0;
    int bystanderFrames = 0;
    std::size_t objectsAfterTheFrames = 0;
    Notices notices;
    std::string log;
};

Outcome play(Trigger trigger, Handler where, bool toggleAfterwards) {
    Outcome out;
    testing::LogCapture log;
    Runtime runtime;
    runtime.registerScene(0, [&](Scene& scene) {
        scene.module<Ledger>(out.notices);
        scene.createObject("bystander")
            .addComponent<Bystander>(trigger, where, out.brokenUpdates, out.bystanderFrames);
        Object& panel = scene.createObject("panel");
        if (trigger == Trigger::Activate) panel.setActive(false);
        if (trigger != Trigger::AddBroken) panel.addComponent<Broken>(where, out.brokenUpdates);
        panel.addComponent<Recorder>(out.journal, "sibling");
        panel.createChild("part").addComponent<Recorder>(out.journal, "child");
    });
    runtime.registerScene(1, [](Scene&) {});
    runtime.loadScene(0);
    for (int frame = 0; frame < kFrames; ++frame) {
        EXPECT_NO_THROW(runtime.step(0.1)) << "frame " << frame;
    }
    out.objectsAfterTheFrames = runtime.scene().objectCount();
    if (toggleAfterwards) {
        Object& panel = *runtime.scene().find("panel");
        EXPECT_NO_THROW(panel.setActive(false));
        EXPECT_NO_THROW(panel.setActive(true));
        runtime.step(0.1);
    }
    EXPECT_NO_THROW(runtime.loadScene(1));
    out.log = log.text();
    return out;
}

struct FailureCase {
    std::string name;
    Handler where;
    Trigger trigger;
    std::string handler;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class ThrowingHandler : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ThrowingHandler, IsLoggedAndEveryOtherObjectGoesThroughItsLifeAsUsual) {
    const FailureCase& c = GetParam();
    // A component whose awake failed stays out of the frame, also once its object comes back.
    const bool toggle = c.where == Handler::Awake;
    const Outcome sound = play(c.trigger, Handler::None, toggle);
    const Outcome broken = play(c.trigger, c.where, toggle);

    EXPECT_EQ(broken.bystanderFrames, sound.bystanderFrames) << "the frames went on";
    EXPECT_NE(broken.log.find(c.handler + " of object 'panel' failed: broken on purpose"),
              std::string::npos)
        << broken.log;
    EXPECT_EQ(entriesOf(broken.journal, "sibling"), entriesOf(sound.journal, "sibling"));
    EXPECT_EQ(entriesOf(broken.journal, "child"), entriesOf(sound.journal, "child"));
    EXPECT_EQ(broken.objectsAfterTheFrames, sound.objectsAfterTheFrames)
        << "the objects a destroy took are gone";
    if (c.where == Handler::Awake) {
        EXPECT_EQ(broken.brokenUpdates, 0) << "a component whose awake failed never runs";
    } else {
        EXPECT_EQ(broken.brokenUpdates, sound.brokenUpdates);
    }
    // The modules heard every component go as they heard it come.
    for (const auto& [component, heard] : broken.notices) {
        EXPECT_EQ(heard[0], heard[3]) << "added and removed";
        EXPECT_EQ(heard[1], heard[2]) << "enabled and disabled";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ThrowingHandler,
    ::testing::Values(
        FailureCase{"AwakeOnActivation", Handler::Awake, Trigger::Activate, "awake"},
        FailureCase{"AwakeOfAnAddedComponent", Handler::Awake, Trigger::AddBroken, "awake"},
        FailureCase{"OnEnableOnActivation", Handler::OnEnable, Trigger::Activate, "onEnable"},
        FailureCase{"Update", Handler::Update, Trigger::Nothing, "update"},
        FailureCase{"OnDisableOnDeactivation", Handler::OnDisable, Trigger::Deactivate,
                    "onDisable"},
        FailureCase{"OnDisableOnDestroy", Handler::OnDisable, Trigger::Destroy, "onDisable"},
        FailureCase{"OnDestroy", Handler::OnDestroy, Trigger::Destroy, "onDestroy"},
        FailureCase{"OnDestroyOnASceneLoadOfTheFrame", Handler::OnDestroy,
                    Trigger::LoadAnotherScene, "onDestroy"},
        FailureCase{"OnDestroyWhenTheSceneEnds", Handler::OnDestroy, Trigger::Nothing,
                    "onDestroy"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Outside a frame the failure reaches whoever asked, once every other object is up.
TEST(ThrowingAwake, ReachesTheCallerAfterTheRestOfTheStep) {
    Journal journal;
    int updates = 0;
    Runtime runtime;
    Object& panel = runtime.scene().createObject("panel");
    panel.setActive(false);
    panel.addComponent<Broken>(Handler::Awake, updates);
    panel.addComponent<Recorder>(journal, "sibling");
    EXPECT_THROW(panel.setActive(true), std::runtime_error);
    EXPECT_EQ(journal, (Journal{"sibling.awake", "sibling.enable"}));
    EXPECT_THROW(panel.addComponent<Broken>(Handler::Awake, updates), std::runtime_error);
    runtime.step(0.1);
    EXPECT_EQ(updates, 0);
}

TEST(ThrowingAwake, OfATemplateLeavesNothingOfItBehind) {
    Journal journal;
    int updates = 0;
    const Template turret("turret", [&](Object& root) {
        root.addComponent<Recorder>(journal, "base");
        root.createChild("barrel").addComponent<Broken>(Handler::Awake, updates);
    });
    Runtime runtime;
    EXPECT_THROW(runtime.scene().instantiate(turret), std::runtime_error);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
    EXPECT_EQ(journal, (Journal{"base.awake", "base.enable", "base.disable", "base.destroy"}));
    runtime.step(0.1);
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace engine
