/*
 * Drives a Runtime frame by frame and compares the exact order of handler calls with an expected
 * list. Recorder components write to a Journal owned by the test, and small local behaviours probe
 * what a handler can see while it runs. Awake and enable entries appear as soon as a component
 * joins an active object or a scene is built, while start and update entries need a step().
 * Journals are declared before the Runtime, so they outlive the components that hold references to
 * them.
 */
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "scene/recorder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::entriesOf;
using testing::Journal;
using testing::Recorder;

// Looks for every object of the scene from start(), to prove start runs after all were made.
class Census : public Behaviour {
  public:
    explicit Census(std::size_t& seen) : seen_(seen) {}
    void start() override { seen_ = scene().findAll<Recorder>().size(); }

  private:
    // Refers to a local of the test, which must outlive the component.
    std::size_t& seen_;
};

// The census object is made first, so a start() run during the build would count 0 recorders; the
// expected 3 shows that the whole scene existed by then.
TEST(Lifecycle, SceneObjectsRunCreatedEnabledStartThenUpdateInOrder) {
    Journal journal;
    std::size_t seenAtStart = 0;
    Runtime runtime;
    runtime.registerScene(0, [&](Scene& scene) {
        scene.createObject("census").addComponent<Census>(seenAtStart);
        for (const char* name : {"a", "b", "c"}) {
            scene.createObject(name).addComponent<Recorder>(journal, name);
        }
    });
    // Outside a frame the load is carried out at once, so the journal can be checked without a
    // step.
    runtime.loadScene(0);
    // Every awake runs before any onEnable of the same build; start waits for the first frame.
    EXPECT_EQ(journal,
              (Journal{"a.awake", "b.awake", "c.awake", "a.enable", "b.enable", "c.enable"}));
    // Dropping the build entries leaves just the two frames: three starts and three updates from
    // the first, three updates from the second.
    journal.clear();
    runtime.step(0.1);
    runtime.step(0.1);
    EXPECT_EQ(journal, (Journal{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update",
                                "a.update", "b.update", "c.update"}));
    EXPECT_EQ(seenAtStart, 3u);
}

TEST(Lifecycle, TemplateSetsDesignerValuesBeforeAwake) {
    struct Turret : Behaviour {
        int range = 5;  // constructor value is the default
        // Stays -1 if awake() never runs, which tells a missing call from a wrong value.
        int rangeSeenInAwake = -1;
        void awake() override { rangeSeenInAwake = range; }
    };
    // The builder changes range after addComponent has returned, so awake() has to be held back
    // until the builder is done; otherwise it would see the default 5 instead of 12 and 3.
    const Template turret("turret", [](Object& root) {
        root.addComponent<Turret>().range = 12;
        root.createChild("barrel").addComponent<Turret>().range = 3;
    });
    Runtime runtime;
    Object& made = runtime.scene().instantiate(turret, Vec3{1, 2, 3}, euler(0, 90, 0));
    EXPECT_EQ(made.name(), "turret");
    EXPECT_EQ(made.getComponent<Turret>()->rangeSeenInAwake, 12);
    Transform* barrel = made.transform().find("barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->object().getComponent<Turret>()->rangeSeenInAwake, 3);
    // The barrel was given no offset of its own, so its world position equals that of the root.
    // The 90 degree turn about Y takes forward to +X.
    EXPECT_TRUE(approxEqual(barrel->position(), Vec3{1, 2, 3}));
    EXPECT_TRUE(approxEqual(made.transform().forward(), kRight));
}

// The child's own flag stays true, yet the inactive parent holds back awake() and everything after
// it, even across a step.
TEST(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    Journal journal;
    Runtime runtime;
    Object& parent = runtime.scene().createObject("parent");
    parent.setActive(false);
    Object& child = runtime.scene().createObject("child", &parent);
    child.addComponent<Recorder>(journal, "r");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    runtime.step(0.1);
    EXPECT_TRUE(journal.empty());

    // Activating the parent runs the delayed awake() and onEnable() inside the call. The later off
    // and on adds just disable and enable, because awake() and start() run once per component.
    parent.setActive(true);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.enable"}));
    runtime.step(0.1);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(journal,
              (Journal{"r.awake", "r.enable", "r.start", "r.update", "r.disable", "r.enable"}));
}

TEST(Lifecycle, DisabledBehaviourIsNotUpdatedAndStartsWhenFirstEnabled) {
    Journal journal;
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    auto& recorder = object.addComponent<Recorder>(journal, "r");
    // The object is active, so awake and enable have already run inside addComponent. Disabling
    // before the first frame leaves start() pending, and it runs in the first frame after
    // enabling.
    recorder.setEnabled(false);
    runtime.step(0.1);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.enable", "r.disable"}));
    journal.clear();
    recorder.setEnabled(true);
    runtime.step(0.1);
    EXPECT_EQ(journal, (Journal{"r.enable", "r.start", "r.update"}));
}

TEST(Lifecycle, DestroyDuringUpdateIsAppliedAfterThePass) {
    struct Killer : Behaviour {
        Ref<Object> victim;
        bool victimAliveAfterCall = false;
        void update() override {
            if (!victim) return;
            scene().destroy(*victim);
            // Sampled right after destroy() to show that the call merely queues the removal: the
            // Ref still reads as filled inside the handler and is empty once step() returns.
            victimAliveAfterCall = static_cast<bool>(victim);
        }
    };
    Journal journal;
    Runtime runtime;
    // The killer is created before the victim, so its update comes first in the pass and the
    // victim's update is still ahead when destroy() is called.
    Object& killerObject = runtime.scene().createObject("killer");
    auto& killer = killerObject.addComponent<Killer>();
    Object& victim = runtime.scene().createObject("victim");
    victim.addComponent<Recorder>(journal, "v");
    killer.victim = victim;
    runtime.step(0.1);
    // The victim still got this frame's update (it comes later in the same pass).
    EXPECT_TRUE(killer.victimAliveAfterCall);
    EXPECT_FALSE(killer.victim);
    EXPECT_EQ(journal,
              (Journal{"v.awake", "v.enable", "v.start", "v.update", "v.disable", "v.destroy"}));
    EXPECT_EQ(runtime.scene().find("victim"), nullptr);
}

// The steps bring game time to 0.1, 0.2 and 0.3, so the delay of 0.25 runs out in the third frame.
// That frame still updates the object before removing it, which makes three updates.
TEST(Lifecycle, DestroyAfterDelayHappensAtTheEndOfTheDueFrame) {
    Journal journal;
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    object.addComponent<Recorder>(journal, "r");
    Ref<Object> ref = object;
    runtime.scene().destroy(object, 0.25);
    runtime.step(0.1);
    runtime.step(0.1);
    EXPECT_TRUE(ref);
    runtime.step(0.1);  // game time 0.3 >= 0.25
    EXPECT_FALSE(ref);
    EXPECT_EQ(entriesOf(journal, "r").back(), "r.destroy");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 3);
}

TEST(Lifecycle, DestroyRemovesTheSubtreeAndEmptiesItsRefs) {
    Journal journal;
    Runtime runtime;
    Object& root = runtime.scene().createObject("root");
    Object& child = root.createChild("child");
    auto& recorder = child.addComponent<Recorder>(journal, "c");
    Ref<Object> childRef = child;
    Ref<Recorder> recorderRef = recorder;
    // A Ref converted to a base type follows the same target, so it empties together with the Ref
    // it was made from.
    Ref<Behaviour> asBase = recorderRef;
    // No pass is running, so the destruction is complete when the call returns, child included.
    runtime.scene().destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(recorderRef.get(), nullptr);
    // An empty Ref gives null from get() but throws from the arrow operator, so a forgotten check
    // surfaces as an exception rather than a null dereference.
    EXPECT_THROW((void)recorderRef->label(), std::logic_error);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
    EXPECT_EQ(journal.back(), "c.destroy");
}

// A component that never awoke gets no onDisable() or onDestroy() either, so those handlers may
// rely on awake() having run.
TEST(Lifecycle, NeverActiveObjectIsDestroyedWithoutHandlers) {
    Journal journal;
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    object.setActive(false);
    object.addComponent<Recorder>(journal, "r");
    runtime.scene().destroy(object);
    EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DeactivatingStopsUpdatesAndReactivatingResumesThem) {
    Journal journal;
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    object.addComponent<Recorder>(journal, "r");
    runtime.step(0.1);
    object.setActive(false);
    // This frame adds nothing to the journal: disable is followed directly by enable. The frame
    // after reactivation updates without a second start().
    runtime.step(0.1);
    object.setActive(true);
    runtime.step(0.1);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.enable", "r.start", "r.update", "r.disable",
                                "r.enable", "r.update"}));
}

TEST(Lifecycle, BehaviourWithoutUpdateIsNotInTheUpdatePass) {
    struct Idle : Behaviour {};
    struct Busy : Behaviour {
        void update() override {}
    };
    Runtime runtime;
    Object& object = runtime.scene().createObject("o");
    object.addComponent<Idle>();
    object.addComponent<Busy>();
    runtime.step(0.1);
    // Both behaviours are enabled, but just Busy overrides update(), so the pass holds one entry.
    // Neither overrides fixedUpdate(), which leaves that pass empty.
    EXPECT_EQ(runtime.lifecycle().passSize(Pass::Update), 1u);
    EXPECT_EQ(runtime.lifecycle().passSize(Pass::FixedUpdate), 0u);
}

}  // namespace
}  // namespace engine
