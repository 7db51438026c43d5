#pragma once
// Object: a scene object with a name, a transform, an active flag, a layer and components.
// Objects are made by their Scene (createObject, instantiate) and owned by it.

#include "engine/scene/behaviour.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Runtime;
class Collider;

class Object : public detail::Tracked {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    // Activating runs awake (first time) and onEnable for the components of every object of
    // the subtree that becomes active in the hierarchy; deactivating runs onDisable and ends
    // their behaviours' routines.
    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Destroy was requested and has not been carried out yet.
    bool destroying() const { return destroying_; }

    // Creates a child object at the local origin (a shorthand for Scene::createObject).
    Object& createChild(std::string name);

    // Adds a component built from `args`. Outside templates and scene builders its awake and
    // onEnable run before this returns (when the object is active in the hierarchy).
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        static_assert(alignof(T) <= ComponentPool::kAlignment,
                      "components cannot need more alignment than their pool gives");
        std::unique_ptr<T> component(new (componentPool(), typeid(T))
                                         T(std::forward<Args>(args)...));
        T& added = *component;
        attach(std::move(component), detail::passesOf<T>());
        return added;
    }

    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        }
        return nullptr;
    }

    // The component T that `who` (named in the message) cannot work without; throws
    // std::logic_error naming `who`, this object and the missing `what` when it is absent.
    template <typename T>
    T& requiredComponent(std::string_view who, std::string_view what) const {
        if (T* found = getComponent<T>()) return *found;
        missingComponent(who, what);
    }

    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
        }
        return found;
    }

    // Depth first, this object first; objects inactive in the hierarchy are skipped unless
    // includeInactive.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const Transform* child : transform_.children()) {
            if (T* found = child->object().getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }

    template <typename T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->object().getComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends the physics layer's trigger event to the enabled behaviours of this object.
    void notifyTriggerEnter(Collider& other);
    // Sends the particle layer's collision event to the enabled behaviours of this object.
    void notifyParticleCollision(Object& other);

  private:
    [[noreturn]] void missingComponent(std::string_view who, std::string_view what) const;
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;

    Object(Scene& scene, std::string name);

    template <typename T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
        }
        for (const Transform* child : transform_.children()) {
            child->object().collectInChildren(found, includeInactive);
        }
    }

    ComponentPool& componentPool() const;
    void attach(std::unique_ptr<Component> component, std::uint8_t passes);
    void hierarchyChanged(bool wasActiveInHierarchy);

    Scene* scene_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::size_t slot_ = 0;  // index in the scene's object list
};

template <typename T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
