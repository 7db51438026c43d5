/*
 * Owns the scene's objects and the modules that watch them. Objects lie in a flat list whose order
 * means nothing, while the hierarchy is made of Transform pointers starting at roots_, which visit
 * walks. adopt and release change only the flat list and leave the hierarchy to their callers.
 * Destruction goes through the runtime's lifecycle, for single requests and for unload alike.
 */
#include "engine/scene/scene.h"

#include "engine/scene/runtime.h"
#include "engine/scene/template.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

Scene::Scene(Runtime& runtime, int buildIndex) : runtime_(runtime), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

Object& Scene::createObject(std::string name, Object* parent) {
    if (parent && &parent->scene() != this) {
        throw std::invalid_argument(
            fmt::format("cannot create object '{}' under '{}': the parent is in another scene",
                        name, parent->name()));
    }
    Object& object = adopt(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
        // The new object's own flag is on, so its state in the hierarchy is simply the parent's.
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&object.transform_);
    }
    return object;
}

Object& Scene::instantiate(const Template& recipe, Vec3 position, Quat rotation, Object* parent) {
    Lifecycle& lifecycle = runtime_.lifecycle();
    // A Ref, because the root may be destroyed while the recipe builds; it then reads empty in
    // both checks below.
    Ref<Object> root;
    try {
        Lifecycle::BuildScope build(lifecycle);
        root = createObject(recipe.name(), parent);
        root->transform().setPositionAndRotation(position, rotation);
        recipe.build(*root);
    } catch (...) {
        // Nothing half-built stays in the scene.
        if (root) lifecycle.destroyNow(*root);
        throw;
    }
    if (!root) {
        throw std::logic_error(
            fmt::format("template '{}' destroyed its own root while building", recipe.name()));
    }
    return *root;
}

void Scene::destroy(Object& object, double delaySeconds) {
    if (!std::isfinite(delaySeconds)) {
        throw std::invalid_argument(fmt::format("cannot destroy object '{}' after {} seconds",
                                                object.name(), delaySeconds));
    }
    runtime_.lifecycle().requestDestroy(object, delaySeconds);
}

void Scene::destroy(Component& component) {
    runtime_.lifecycle().requestDestroy(component);
}

// Pushed in reverse to be popped in order: with roots A, B and A's children C, D, the visits are
// A, C, D, B. Skipping an inactive object skips its subtree. The stack holds raw pointers, so a
// visitor must not destroy objects still waiting on it.
void Scene::visit(bool includeInactive, const std::function<bool(Object&)>& visitor) const {
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        Object& object = t->object();
        if (!includeInactive && !object.activeInHierarchy()) continue;
        if (!visitor(object)) return;
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
}

// Of several objects with this name, the first in visit's order wins.
Object* Scene::find(std::string_view name, bool includeInactive) const {
    Object* found = nullptr;
    visit(includeInactive, [&](Object& o) {
        if (o.name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> objects;
    objects.reserve(roots_.size());
    for (Transform* t : roots_)
        objects.push_back(&t->object());
    return objects;
}

void Scene::forEachModule(const std::function<void(SceneModule&)>& hook) const {
    // By index, so that a module added by a hook does not invalidate the loop; it is then visited
    // too.
    for (std::size_t i = 0; i < modules_.size(); ++i)
        hook(*modules_[i].module);
}

Object& Scene::adopt(std::unique_ptr<Object> object) {
    object->scene_ = this;
    object->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<Object> Scene::release(Object& object) {
    const std::size_t slot = object.slot_;
    std::unique_ptr<Object> owned = std::move(objects_[slot]);
    // The last object fills the gap: releasing A from A, B, C leaves C, B, with C's slot now 0.
    // The last object itself skips this, as its entry is already null and would be dereferenced.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::addModule(std::type_index type, std::unique_ptr<SceneModule> module) {
    SceneModule& added = *module;
    modules_.push_back({type, std::move(module)});
    // Bring the new module up to date with what the scene holds already.
    visit(true, [&added](Object& o) {
        for (const auto& c : o.components())
            added.componentAdded(*c);
        return true;
    });
    // A second walk, so the module knows every component before it hears of an enabled one.
    visit(false, [&added](Object& o) {
        for (const auto& c : o.components()) {
            if (c->isActiveAndEnabled()) added.componentEnabled(*c);
        }
        return true;
    });
}

void Scene::unload() {
    Lifecycle& lifecycle = runtime_.lifecycle();
    // Handlers may create objects while the scene goes; those go too, within reason.
    for (int round = 0; !objects_.empty(); ++round) {
        if (round == 16) {
            throw std::logic_error(
                fmt::format("scene {} keeps creating objects while it is unloaded", buildIndex_));
        }
        // A snapshot of Refs, because handlers run by destroying one root may destroy another or
        // move it to the kept scene; the scene_ check spares a moved one.
        std::vector<Ref<Object>> roots;
        for (Transform* t : roots_)
            roots.emplace_back(t->object());
        for (const Ref<Object>& root : roots) {
            if (root && root->scene_ == this) lifecycle.destroyNow(*root);
        }
    }
    // Modules go after the objects, so they still exist while components are destroyed.
    while (!modules_.empty())
        modules_.pop_back();
}

}  // namespace engine
