#pragma once
// PassList: the behaviours one per-frame pass visits, in the order they joined. A run visits
// those listed when it began that are still listed when their turn comes: a behaviour removed
// meanwhile leaves a hole, skipped now and closed later; one added meanwhile joins when the run
// is over.

#include "engine/platform/scope_exit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// The per-frame passes a behaviour can take part in.
enum class Pass : std::uint8_t { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
inline constexpr int kPassCount = 3;

class PassList {
  public:
    // Where one behaviour stands in one pass's list; a behaviour keeps one slot per pass.
    class Slot {
      private:
        friend class PassList;
        enum class Standing : std::uint8_t { Out, Joining, Listed };
        Standing standing_ = Standing::Out;
        std::uint32_t index_ = 0;  // its place in the list while Listed
    };

    explicit PassList(Pass pass) : pass_(pass) {}
    PassList(const PassList&) = delete;
    PassList& operator=(const PassList&) = delete;

    Pass pass() const { return pass_; }

    // Lists the behaviour (a no-op when it is listed or joining); during a run it joins when
    // the run is over.
    void add(Behaviour& behaviour);
    // Takes the behaviour out (a no-op when it is not in).
    void remove(Behaviour& behaviour);
    // The behaviours listed or joining.
    std::size_t size() const;

    // Calls visit(behaviour) for each behaviour listed; visit may add and remove behaviours.
    template <typename Visit>
    void run(Visit&& visit);

  private:
    Slot& slotOf(Behaviour& behaviour) const;
    // Closes the holes and lists the joining behaviours; only between runs.
    void settle();

    Pass pass_;
    std::vector<Behaviour*> listed_;  // nullptr: a hole left by a removal during a run
    std::vector<Behaviour*> joining_;
    bool holes_ = false;
    int running_ = 0;
};

template <typename Visit>
void PassList::run(Visit&& visit) {
    settle();
    ++running_;
    const ScopeExit ended([this] {
        if (--running_ == 0) settle();
    });
    // listed_ does not grow or shrink during a run: additions wait in joining_.
    const std::size_t count = listed_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Behaviour* behaviour = listed_[i]) visit(*behaviour);
    }
}

}  // namespace engine
