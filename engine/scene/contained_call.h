#pragma once
// One handler call of a component during a frame: an exception it lets out is logged with the
// object's name and the handler's, and the frame goes on. One broken object must not end the
// game; the log says which object to mend.

#include <exception>
#include <string_view>

namespace engine {

class Component;

// Logs `failure` (the exception being handled) as an error of `handler` on `component`.
void reportHandlerFailure(const Component& component, std::string_view handler,
                          std::exception_ptr failure);

template <typename Call>
void containedCall(const Component& component, std::string_view handler, Call&& call) {
    try {
        call();
    } catch (...) {
        reportHandlerFailure(component, handler, std::current_exception());
    }
}

}  // namespace engine
