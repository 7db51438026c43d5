#pragma once
// Component: anything attached to an object (colliders, bodies, emitters, widgets, behaviours).
// Handlers run in this order over a component's life: awake (created, first active) ->
// onEnable -> ... -> onDisable -> onDestroy. See docs/engine.md for the exact rules.

#include "engine/scene/component_pool.h"
#include "engine/scene/ref.h"

#include <cstddef>
#include <typeindex>

namespace engine {

class Object;
class Transform;
class Scene;
class Runtime;
class Lifecycle;

class Component : public detail::Tracked {
  public:
    Component() = default;
    virtual ~Component();

    // Components live in their runtime's pool (Object::addComponent makes them there).
    static void* operator new(std::size_t size, ComponentPool& pool, std::type_index kind) {
        return pool.allocate(size, kind);
    }
    static void operator delete(void* block, ComponentPool&, std::type_index) noexcept {
        ComponentPool::release(block);
    }
    static void operator delete(void* block) noexcept { ComponentPool::release(block); }

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    // Enabling runs onEnable when the object is active in the hierarchy; disabling runs
    // onDisable. A disabled component keeps its routines (deactivating the object ends them).
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its onEnable has run.
    bool isActiveAndEnabled() const { return live_; }

    template <typename T>
    T* getComponent() const;

    // Created: once, when the object is first active in the hierarchy (designer values are set).
    virtual void awake() {}
    // Enabled and active in the hierarchy.
    virtual void onEnable() {}
    // No longer enabled or no longer active in the hierarchy (also before onDestroy).
    virtual void onDisable() {}
    // About to be destroyed (only for components whose awake ran).
    virtual void onDestroy() {}

  private:
    friend class Object;
    friend class Lifecycle;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool pending_ = false;      // made inside a build that has not ended yet
    bool awakeFailed_ = false;  // its awake threw: it never goes live
};

}  // namespace engine
