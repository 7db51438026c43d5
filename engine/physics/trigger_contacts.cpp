/*
 * Works out which collider pairs began touching in a step: touch gathers pairs, and finishStep
 * reports those that the previous step did not have. Pairs are compared by serials, not by
 * pointers.
 */
#include "engine/physics/trigger_contacts.h"

#include "engine/physics/collider.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

bool keyLess(std::uint64_t a1, std::uint64_t a2, std::uint64_t b1, std::uint64_t b2) {
    return std::tie(a1, a2) < std::tie(b1, b2);
}

}  // namespace

void TriggerContacts::touch(Collider& a, std::uint64_t serialA, Collider& b,
                            std::uint64_t serialB) {
    // A lone trigger goes first, otherwise the lower serial does. Two triggers with serials 7 and
    // 3 are thus stored as (3, 7) whichever way round they arrive.
    const bool aFirst = a.isTrigger != b.isTrigger ? a.isTrigger : serialA < serialB;
    if (aFirst) {
        current_.push_back({serialA, serialB, {&a, &b}});
    } else {
        current_.push_back({serialB, serialA, {&b, &a}});
    }
}

const std::vector<TriggerContacts::Pair>& TriggerContacts::finishStep() {
    const auto less = [](const Entry& x, const Entry& y) {
        return keyLess(x.firstSerial, x.secondSerial, y.firstSerial, y.secondSerial);
    };
    const auto same = [](const Entry& x, const Entry& y) {
        return x.firstSerial == y.firstSerial && x.secondSerial == y.secondSerial;
    };
    std::sort(current_.begin(), current_.end(), less);
    current_.erase(std::unique(current_.begin(), current_.end(), same), current_.end());
    entered_.clear();
    auto old = previous_.begin();
    for (const Entry& now : current_) {
        // Both lists are sorted, so one forward walk is enough. With (1,2), (3,4) before and
        // (1,2), (2,5) now, only (2,5) is entered.
        while (old != previous_.end() && less(*old, now))
            ++old;
        if (old == previous_.end() || !same(*old, now)) entered_.push_back(now.pair);
    }
    previous_.swap(current_);
    current_.clear();
    return entered_;
}

// Entries hold raw pointers, so a collider must be forgotten before it is destroyed. Erasing
// leaves previous_ sorted, as finishStep needs.
void TriggerContacts::forget(const Collider& collider) {
    std::erase_if(previous_, [&collider](const Entry& e) {
        return e.pair.first == &collider || e.pair.second == &collider;
    });
    std::erase_if(current_, [&collider](const Entry& e) {
        return e.pair.first == &collider || e.pair.second == &collider;
    });
}

}  // namespace engine
