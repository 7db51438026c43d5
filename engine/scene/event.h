#pragma once
// A notification with listeners called in the order they were added. Adding or removing
// listeners while the event is being raised is safe: a removed listener is not called again,
// a listener added during a raise is first called by the next raise.

#include "engine/platform/scope_exit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one added listener; an empty handle (id 0) is never issued.
struct ListenerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(ListenerHandle, ListenerHandle) = default;
};

template <typename... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerHandle add(Listener listener) {
        const ListenerHandle handle{++lastId_};
        listeners_.push_back({handle, std::make_shared<Listener>(std::move(listener))});
        return handle;
    }

    // Removes the listener; returns false when it was not (or no longer) added.
    bool remove(ListenerHandle handle) {
        for (auto& entry : listeners_) {
            if (entry.handle == handle && entry.listener) {
                entry.listener = nullptr;
                if (raising_ == 0) compact();
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (auto& entry : listeners_)
            entry.listener = nullptr;
        if (raising_ == 0) compact();
    }

    // Calls every listener present when the raise began and still present when its turn comes.
    void raise(Args... args) {
        const std::size_t count = listeners_.size();
        ++raising_;
        const ScopeExit finish([this] {
            if (--raising_ == 0) compact();
        });
        for (std::size_t i = 0; i < count; ++i) {
            // Held by a copy: the listener may remove itself (or grow the list) while running.
            if (auto listener = listeners_[i].listener) (*listener)(args...);
        }
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : listeners_)
            n += entry.listener ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        ListenerHandle handle;
        std::shared_ptr<Listener> listener;
    };

    void compact() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    }

    std::vector<Entry> listeners_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
