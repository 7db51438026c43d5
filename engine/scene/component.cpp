/*
 * Passes a component's questions about its surroundings on to the object that holds it, and
 * reports real changes of the enabled flag to the lifecycle.
 */
#include "engine/scene/component.h"

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before an object holds the component there is no runtime to tell.
    if (object_) runtime().lifecycle().enabledChanged(*this);
}

}  // namespace engine
