#pragma once
// Lifecycle: the runtime's bookkeeping of handlers. It decides when awake, onEnable, start,
// onDisable and onDestroy run, keeps the per-frame pass lists and the destroy queue, and tells
// the scene modules. Game code does not use it directly.

#include "engine/scene/behaviour.h"
#include "engine/scene/pass_list.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Object;
class Runtime;
class Scene;

class Lifecycle {
  public:
    explicit Lifecycle(Runtime& runtime) : runtime_(runtime) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Handlers run inside a pass; structure changes made meanwhile are applied when the
    // outermost pass ends.
    class PassScope {
      public:
        explicit PassScope(Lifecycle& lifecycle);
        ~PassScope() noexcept(false);
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

      private:
        Lifecycle& lifecycle_;
        int uncaught_;
    };

    // Objects and components made inside a build (a template, a scene builder) get their
    // handlers when the outermost build ends, so the recipe can set designer values first.
    class BuildScope {
      public:
        explicit BuildScope(Lifecycle& lifecycle);
        ~BuildScope() noexcept(false);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Lifecycle& lifecycle_;
        int uncaught_;
    };

    bool inPass() const { return passDepth_ > 0; }
    bool building() const { return buildDepth_ > 0; }

    // These three run the handlers of every component concerned, then rethrow the first
    // exception one of them let out.
    void componentCreated(Component& component);
    void enabledChanged(Component& component);
    // `root`'s activeInHierarchy may have changed; recomputes its subtree and runs handlers.
    void hierarchyChanged(Object& root, bool wasActiveInHierarchy);

    void requestDestroy(Object& object, double delaySeconds);
    void requestDestroy(Component& component);
    // Destroys at once (handlers included; what they let out is logged, not thrown); the caller
    // ensures no pass is iterating over it.
    void destroyNow(Object& object);
    // Moves a root object (and its subtree) to another scene, telling both scenes' modules.
    void moveToScene(Object& root, Scene& target);

    void runStarts();
    void runPass(Pass pass);
    // Carries out delayed destroys whose time has come.
    void applyDueDestroys();

    std::size_t passSize(Pass pass) const;

  private:
    struct Pending {
        Ref<Object> object;
        Ref<Component> component;
    };
    struct Delayed {
        Ref<Object> object;
        double dueAt;
    };

    // What the handlers of one lifecycle step let out. Each failure is logged with its object
    // and the step goes on with the rest, so no object is left half brought up or half torn
    // down; the first failure can then be handed on to whoever asked for the step.
    class Failures {
      public:
        // Runs one handler of `component`; false when it threw.
        bool call(Component& component, void (Component::*handler)(), std::string_view name);
        void rethrowFirst() const;

      private:
        std::exception_ptr first_;
    };

    void flush();
    void finishBuild();
    static void propagateActive(Object& object, bool parentActive, std::vector<Object*>& flipped);
    // Ends routines, runs onDisable and onDestroy; the objects stay allocated.
    void retire(const std::vector<Object*>& objects, Failures& failures);
    void bringUp(const std::vector<Object*>& objects, Failures& failures);
    void bringDown(const std::vector<Object*>& objects, Failures& failures);
    void awaken(Component& component, Failures& failures);
    void goLive(Component& component, Failures& failures);
    void goDead(Component& component, Failures& failures);
    void addToPasses(Behaviour& behaviour);
    void removeFromPasses(Behaviour& behaviour);
    void destroyComponentNow(Component& component);
    void forget(Component& component);

    Runtime& runtime_;
    int passDepth_ = 0;
    int buildDepth_ = 0;
    bool flushing_ = false;
    std::vector<Component*> built_;
    std::vector<Behaviour*> startQueue_;
    PassList passes_[kPassCount] = {PassList(Pass::Update), PassList(Pass::FixedUpdate),
                                    PassList(Pass::LateUpdate)};
    std::vector<Pending> destroyQueue_;
    std::vector<Delayed> delayed_;
};

}  // namespace engine
