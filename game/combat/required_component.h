#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace game {

// The component T on `object` that the behaviour `who` cannot work without; throws
// std::logic_error naming the behaviour, the object and the missing `what` when it is absent.
template <typename T>
T& requiredComponent(engine::Object& object, std::string_view who, std::string_view what) {
    T* found = object.getComponent<T>();
    if (!found) {
        throw std::logic_error(std::string(who) + " on '" + object.name() + "' needs " +
                               std::string(what) + " on the same object");
    }
    return *found;
}

}  // namespace game
