/*
 * Tests the scene as a container: notifying modules, looking up objects and components, destroying
 * single components, undoing failed templates and coping with handlers that change the scene
 * during a pass. Modules and behaviours write to the same journal where their relative order
 * matters. Lookups and template instantiation act on the scene that a new Runtime already has, so
 * these tests need no registered scene for them.
 */
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "scene/recorder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// Writes every notification it gets to a journal.
class Watcher : public SceneModule {
  public:
    Watcher(Scene& scene, Journal& journal) : SceneModule(scene), journal_(journal) {}
    void componentAdded(Component& c) override { note("added", c); }
    void componentEnabled(Component& c) override { note("enabled", c); }
    void componentDisabled(Component& c) override { note("disabled", c); }
    void componentRemoved(Component& c) override { note("removed", c); }
    void objectActivated(Object& o) override { journal_.push_back("activated " + o.name()); }
    void objectDeactivated(Object& o) override { journal_.push_back("deactivated " + o.name()); }
    void objectDestroyed(Object& o) override { journal_.push_back("destroyed " + o.name()); }

  private:
    void note(const char* what, Component& c) {
        journal_.push_back(std::string(what) + " " + c.object().name());
    }
    // Shared with the Recorder under test, so that notifications and handler calls interleave in
    // one list.
    Journal& journal_;
};

// A plain component without handlers, for cases where just its type and enabled state matter.
struct Marker : Component {};

// Modules are told of a component before its awake() and onEnable(), and told of its end after
// onDisable() and onDestroy(), so what a module sets up is there while the handlers run. The
// object was already inactive when destroyed, hence no second disable. Creating it gives no
// "activated" entry.
TEST(SceneModule, IsToldAboutComponentsAroundTheirHandlers) {
    Journal journal;
    Runtime runtime;
    runtime.scene().module<Watcher>(journal);
    Object& o = runtime.scene().createObject("o");
    auto& r = o.addComponent<Recorder>(journal, "r");
    r.setEnabled(false);
    r.setEnabled(true);
    o.setActive(false);
    runtime.scene().destroy(o);
    EXPECT_EQ(journal, (Journal{"added o", "r.awake", "enabled o", "r.enable", "r.disable",
                                "disabled o", "enabled o", "r.enable", "r.disable", "disabled o",
                                "deactivated o", "r.destroy", "destroyed o", "removed o"}));
}

TEST(SceneModule, LateModuleCatchesUpAndDiesAfterTheSceneObjects) {
    struct Registry : SceneModule {
        explicit Registry(Scene& s) : SceneModule(s) {}
        std::vector<Ref<Component>> known, live;
        void componentAdded(Component& c) override { known.emplace_back(c); }
        void componentEnabled(Component& c) override { live.emplace_back(c); }
    };
    Runtime runtime;
    runtime.registerScene(0, [](Scene&) {});
    Object& a = runtime.scene().createObject("a");
    a.addComponent<Marker>();
    Object& b = runtime.scene().createObject("b");
    b.addComponent<Marker>().setEnabled(false);
    // The module is added after the components, and earlier ones are replayed to it: both are
    // reported as added, but just the one on a as enabled, since the one on b was switched off.
    auto& registry = runtime.scene().module<Registry>();
    EXPECT_EQ(registry.known.size(), 2u);
    EXPECT_EQ(registry.live.size(), 1u);
    // Asking for the same type again returns the existing module.
    EXPECT_EQ(&runtime.scene().module<Registry>(), &registry);
    runtime.loadScene(0);
    // Modules belong to the scene they were made in, so the newly loaded scene has none.
    // findModule() merely looks, where module() would create one.
    EXPECT_EQ(runtime.scene().findModule<Registry>(), nullptr);
}

TEST(Scene, FindsByNameAndByTypeInHierarchyOrder) {
    Runtime runtime;
    Scene& scene = runtime.scene();
    Object& a = scene.createObject("a");
    // This child of a comes before b in hierarchy order but is inactive. Default searches
    // therefore pass over it and reach b, while those given true return it first.
    Object& hidden = a.createChild("Target");
    hidden.addComponent<Marker>();
    hidden.setActive(false);
    Object& b = scene.createObject("Target");
    b.addComponent<Marker>();
    EXPECT_EQ(scene.find("Target"), &b);
    EXPECT_EQ(scene.find("Target", true), &hidden);
    EXPECT_EQ(scene.find("nobody"), nullptr);
    EXPECT_EQ(scene.findFirst<Marker>(), b.getComponent<Marker>());
    EXPECT_EQ(scene.findAll<Marker>().size(), 1u);
    EXPECT_EQ(scene.findAll<Marker>(true).size(), 2u);
    EXPECT_EQ(a.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.getComponentInChildren<Marker>(true), hidden.getComponent<Marker>());
}

TEST(Scene, DestroyingOneComponentLeavesTheObject) {
    Journal journal;
    Runtime runtime;
    Object& o = runtime.scene().createObject("o");
    auto& r = o.addComponent<Recorder>(journal, "r");
    o.addComponent<Marker>();
    Ref<Recorder> ref = r;
    runtime.scene().destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_NE(o.getComponent<Marker>(), nullptr);
    EXPECT_EQ(journal, (Journal{"r.awake", "r.enable", "r.disable", "r.destroy"}));
    // Runs the passes once after the removal, with the object still in the scene but its Recorder
    // gone.
    runtime.step(0.1);
}

TEST(Scene, TemplateThatThrowsLeavesNothingBehind) {
    Journal journal;
    // Fails after a component and a child have been made, so there is something to undo. The
    // journal stays empty because awake() waits for the builder to finish, which it never does.
    const Template broken("broken", [&](Object& root) {
        root.addComponent<Recorder>(journal, "r");
        root.createChild("part");
        throw std::runtime_error("field 'speed' is missing");
    });
    Runtime runtime;
    EXPECT_THROW(runtime.scene().instantiate(broken), std::runtime_error);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
    EXPECT_TRUE(journal.empty());
    // An empty name or a null builder is refused on construction, before any scene is involved.
    EXPECT_THROW(Template("", [](Object&) {}), std::invalid_argument);
    EXPECT_THROW(Template("empty", nullptr), std::invalid_argument);
}

TEST(Scene, HandlersThatDestroyAndCreateDuringAPassAreSafe) {
    // Each spawner, on its first update, destroys itself and makes a new spawner; the new ones
    // must start next frame and the destroyed ones must not be updated again.
    struct Spawner : Behaviour {
        int& updates;
        int generation;
        Spawner(int& u, int g) : updates(u), generation(g) {}
        void update() override {
            ++updates;
            if (generation < 3) {
                scene().createObject("next").addComponent<Spawner>(updates, generation + 1);
            }
            // Destruction waits until the pass is over, so the object stays valid for the rest of
            // this handler.
            scene().destroy(object());
        }
    };
    int updates = 0;
    Runtime runtime;
    for (int i = 0; i < 4; ++i)
        runtime.scene().createObject("s").addComponent<Spawner>(updates, 0);
    for (int frame = 1; frame <= 5; ++frame)
        runtime.step(0.1);
    // Each of the 4 chains runs generations 0 to 3, one per frame: 4 x 4 = 16 updates. The fifth
    // frame finds nothing left to update.
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
}

}  // namespace
}  // namespace engine
