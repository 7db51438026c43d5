#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once the target is
// destroyed (also when the scene that held it is unloaded). Keep Refs, never raw pointers, in
// anything that lives longer than one call.

#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>

namespace engine {

namespace detail {

// Shared flag that outlives its target; Refs read it to know whether the target still exists.
struct Lifeline {
    bool alive = true;
};

// Base of everything a Ref can point at. The lifeline is made on the first Ref only.
class Tracked {
  public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const {
        if (!lifeline_) lifeline_ = std::make_shared<Lifeline>();
        return lifeline_;
    }

  protected:
    // Called when the target is destroyed: every Ref to it reads empty from now on.
    void cutLifeline() {
        if (lifeline_) lifeline_->alive = false;
        lifeline_.reset();
    }
    ~Tracked() { cutLifeline(); }

  private:
    mutable std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace detail

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const detail::Tracked& tracked = *target;
            life_ = tracked.lifeline();
            target_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {}

    template <typename U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : life_(other.life_), target_(other.target_) {}

    // The target, or nullptr once it is destroyed.
    T* get() const { return life_ && life_->alive ? target_ : nullptr; }

    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        life_.reset();
        target_ = nullptr;
    }

    // Refs compare by their current target: two Refs to destroyed objects are equal (both empty).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    template <typename U>
    friend class Ref;

    T& checked() const {
        T* target = get();
        if (!target) {
            throw std::logic_error(target_ ? "Ref used after its target was destroyed"
                                           : "Ref used while empty (never set)");
        }
        return *target;
    }

    std::shared_ptr<detail::Lifeline> life_;
    T* target_ = nullptr;
};

}  // namespace engine
