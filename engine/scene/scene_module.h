#pragma once
// SceneModule: a per-scene system (physics world, navigation, particles, UI canvas, camera rig).
// Get or create one with Scene::module<T>(); T is built as T(Scene&). The runtime calls the
// frame hooks at their slots and the notifications as the scene's structure changes. Modules
// live until their scene unloads, after its objects are destroyed.
//
// Notification order for one component:
//   componentAdded   once it is created (designer values set), before its awake
//   componentEnabled  as it goes live (enabled, object active in the hierarchy), before onEnable
//   componentDisabled after its onDisable (also when destroyed while enabled)
//   componentRemoved after its onDestroy, just before it is freed or leaves the scene
// A module created later is told componentAdded (and componentEnabled for the live ones) for
// every component already in the scene, in hierarchy order.

namespace engine {

class Scene;
class Component;
class Object;

class SceneModule {
  public:
    explicit SceneModule(Scene& scene) : scene_(scene) {}
    SceneModule(const SceneModule&) = delete;
    SceneModule& operator=(const SceneModule&) = delete;
    virtual ~SceneModule() = default;

    Scene& scene() const { return scene_; }

    // Once per physics step, after the behaviours' fixedUpdate.
    virtual void fixedStep(float dt) { (void)dt; }
    // Once per frame, after the routines were resumed (particles move and collide here).
    virtual void afterRoutines(float dt) { (void)dt; }
    // Once per frame, after the behaviours' lateUpdate (the camera follows here).
    virtual void lateUpdate(float dt) { (void)dt; }

    virtual void componentAdded(Component& component) { (void)component; }
    virtual void componentEnabled(Component& component) { (void)component; }
    virtual void componentDisabled(Component& component) { (void)component; }
    virtual void componentRemoved(Component& component) { (void)component; }
    // The object became active / inactive in the hierarchy (after its components' handlers).
    virtual void objectActivated(Object& object) { (void)object; }
    virtual void objectDeactivated(Object& object) { (void)object; }
    // The object is about to be freed (after its components' onDestroy, before componentRemoved).
    virtual void objectDestroyed(Object& object) { (void)object; }

  private:
    Scene& scene_;
};

}  // namespace engine
