/*
 * Turns a caught exception into one error line naming the handler and its object, so the caller
 * can carry on.
 */
#include "engine/scene/contained_call.h"

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <stdexcept>

namespace engine {

void reportHandlerFailure(const Component& component, std::string_view handler,
                          std::exception_ptr failure) {
    const std::string& name = component.object().name();
    try {
        // Rethrowing is the way to reach the exception's type; both catches end it here.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        log::error("{} of object '{}' failed: {}", handler, name, e.what());
    } catch (...) {
        log::error("{} of object '{}' failed with an exception that is no std::exception", handler,
                   name);
    }
}

}  // namespace engine
