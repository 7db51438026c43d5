#pragma once
// ScopeExit: runs a call when the scope it lives in ends, by return or by exception. For state a
// function changes for its own duration and must put back (a flag, a counter, a frame time).
//
//   inFrame_ = true;
//   const ScopeExit endFrame([this] { inFrame_ = false; });

#include <concepts>
#include <utility>

namespace engine {

template <std::invocable Call>
class ScopeExit {
  public:
    // A nameless ScopeExit would run its call at once; nodiscard makes that an error.
    [[nodiscard]] explicit ScopeExit(Call call) : call_(std::move(call)) {}
    // The call must not throw: it may run while an exception leaves the scope.
    ~ScopeExit() { call_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

  private:
    Call call_;
};

}  // namespace engine
