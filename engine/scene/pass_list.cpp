/*
 * Keeps one pass's behaviours in joining order while they come and go, splitting the state between
 * the list and a slot in each behaviour, whose index lets a listed one be removed without a
 * search.
 */
#include "engine/scene/pass_list.h"

#include "engine/scene/behaviour.h"

#include <algorithm>

namespace engine {

PassList::Slot& PassList::slotOf(Behaviour& behaviour) const {
    return behaviour.passSlots_[static_cast<int>(pass_)];
}

void PassList::add(Behaviour& behaviour) {
    Slot& slot = slotOf(behaviour);
    if (slot.standing_ != Slot::Standing::Out) return;
    if (running_ > 0) {
        slot.standing_ = Slot::Standing::Joining;
        joining_.push_back(&behaviour);
        return;
    }
    // Without this, repeated add and remove between runs would pile up holes until the next run.
    settle();
    slot.standing_ = Slot::Standing::Listed;
    slot.index_ = static_cast<std::uint32_t>(listed_.size());
    listed_.push_back(&behaviour);
}

void PassList::remove(Behaviour& behaviour) {
    Slot& slot = slotOf(behaviour);
    switch (slot.standing_) {
        case Slot::Standing::Listed:
            listed_[slot.index_] = nullptr;
            holes_ = true;
            break;
        case Slot::Standing::Joining:
            std::erase(joining_, &behaviour);
            break;
        case Slot::Standing::Out:
            break;
    }
    slot = Slot{};
}

std::size_t PassList::size() const {
    const auto present = std::count_if(listed_.begin(), listed_.end(),
                                       [](const Behaviour* b) { return b != nullptr; });
    return static_cast<std::size_t>(present) + joining_.size();
}

// With A, B, C listed, removing and re-adding B during a run gives A, hole, C with B joining;
// settling gives A, C, B at 0, 1, 2. Holes close first, since joiners take the list's size as
// their index.
void PassList::settle() {
    if (holes_) {
        std::erase(listed_, nullptr);
        for (std::size_t i = 0; i < listed_.size(); ++i)
            slotOf(*listed_[i]).index_ = static_cast<std::uint32_t>(i);
        holes_ = false;
    }
    for (Behaviour* behaviour : joining_) {
        Slot& slot = slotOf(*behaviour);
        slot.standing_ = Slot::Standing::Listed;
        slot.index_ = static_cast<std::uint32_t>(listed_.size());
        listed_.push_back(behaviour);
    }
    joining_.clear();
}

}  // namespace engine
