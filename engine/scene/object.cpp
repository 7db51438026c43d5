/*
 * Ties an object to its runtime: activation changes and newly attached components are passed to
 * the runtime's lifecycle, new children come from the scene, and trigger and particle events go
 * out to the active behaviours. The object owns its components, and events reach them in the order
 * in which they were attached.
 */
#include "engine/scene/object.h"

#include "engine/scene/contained_call.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine {

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty())
        components_.pop_back();
    // Cut only now, so Refs to this object still resolve in component destructors, yet read empty
    // before its transform and name go.
    cutLifeline();
}

Runtime& Object::runtime() const {
    return scene_->runtime();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    runtime().lifecycle().hierarchyChanged(*this, was);
}

void Object::hierarchyChanged(bool wasActiveInHierarchy) {
    runtime().lifecycle().hierarchyChanged(*this, wasActiveInHierarchy);
}

Object& Object::createChild(std::string name) {
    return scene_->createObject(std::move(name), this);
}

ComponentPool& Object::componentPool() const {
    return runtime().componentPool_;
}

// The owner and the passes are set before componentCreated, which can run awake and onEnable at
// once; those handlers may already need both.
void Object::attach(std::unique_ptr<Component> component, std::uint8_t passes) {
    Component& added = *component;
    added.object_ = this;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&added)) behaviour->passes_ = passes;
    components_.push_back(std::move(component));
    runtime().lifecycle().componentCreated(added);
}

void Object::notifyTriggerEnter(Collider& other) {
    // While this scope is open, a scene load asked for by a handler only becomes pending, so it
    // cannot unload this object mid-loop.
    Lifecycle::PassScope pass(runtime().lifecycle());
    // By index: a handler may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get());
        if (behaviour && behaviour->isActiveAndEnabled()) {
            containedCall(*behaviour, "onTriggerEnter", [&] { behaviour->onTriggerEnter(other); });
        }
    }
}

void Object::notifyParticleCollision(Object& other) {
    Lifecycle::PassScope pass(runtime().lifecycle());
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(components_[i].get());
        if (behaviour && behaviour->isActiveAndEnabled()) {
            containedCall(*behaviour, "onParticleCollision",
                          [&] { behaviour->onParticleCollision(other); });
        }
    }
}

void Object::missingComponent(std::string_view who, std::string_view what) const {
    throw std::logic_error(
        fmt::format("{} on '{}' needs {} on the same object", who, name(), what));
}

}  // namespace engine
