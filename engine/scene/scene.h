#pragma once
// Scene: the objects of one loaded scene and its modules. Objects are created at once; their
// handlers run as described in docs/engine.md. Destroying during a pass (any handler, routine
// or event run by the runtime) is queued and applied when the pass ends.

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_module.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Runtime;
class Template;

inline constexpr int kNoBuildIndex = -1;

class Scene {
  public:
    Scene(Runtime& runtime, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The build index the scene was loaded from (kNoBuildIndex for the runtime's own scenes).
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return runtime_; }

    // A new empty object at the parent's origin (or the world origin).
    Object& createObject(std::string name, Object* parent = nullptr);
    // A copy of the template at a world position and rotation, optionally under a parent.
    Object& instantiate(const Template& recipe, Vec3 position = Vec3{0.0f},
                        Quat rotation = kIdentity, Object* parent = nullptr);

    // Destroys the object and its subtree: now, at the end of the current pass, or once
    // `delaySeconds` of game time have passed (at the end of that frame). Destroying twice is
    // harmless.
    void destroy(Object& object, double delaySeconds = 0.0);
    // Removes one component (at once, or at the end of the current pass).
    void destroy(Component& component);

    // First object with this name, in hierarchy order; inactive ones only when asked.
    Object* find(std::string_view name, bool includeInactive = false) const;
    template <typename T>
    T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&found](Object& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> found;
        visit(includeInactive, [&found](Object& o) {
            for (T* c : o.getComponents<T>())
                found.push_back(c);
            return true;
        });
        return found;
    }

    std::vector<Object*> rootObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    // Gets the module of type T, creating it as T(*this, args...) on first use (the arguments
    // are ignored once it exists).
    template <typename T, typename... Args>
    T& module(Args&&... args) {
        if (T* existing = findModule<T>()) return *existing;
        auto created = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& added = *created;
        addModule(std::type_index(typeid(T)), std::move(created));
        return added;
    }
    template <typename T>
    T* findModule() const {
        for (const auto& entry : modules_) {
            if (entry.type == std::type_index(typeid(T)))
                return static_cast<T*>(entry.module.get());
        }
        return nullptr;
    }
    // Calls `hook` for every module in creation order (modules added meanwhile are included).
    void forEachModule(const std::function<void(SceneModule&)>& hook) const;

    // Depth-first over the hierarchy; `visitor` returns false to stop.
    void visit(bool includeInactive, const std::function<bool(Object&)>& visitor) const;

  private:
    friend class Object;
    friend class Transform;
    friend class Lifecycle;
    friend class Runtime;

    struct ModuleEntry {
        std::type_index type;
        std::unique_ptr<SceneModule> module;
    };

    std::vector<Transform*>& rootTransforms() { return roots_; }
    Object& adopt(std::unique_ptr<Object> object);
    std::unique_ptr<Object> release(Object& object);
    void addModule(std::type_index type, std::unique_ptr<SceneModule> module);
    // Destroys every object, then the modules (newest first).
    void unload();

    Runtime& runtime_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Transform*> roots_;
    std::vector<ModuleEntry> modules_;
};

}  // namespace engine
