/*
 * Keeps shared perks as a list of counts, while callers index single references. find turns such
 * an index into an entry for both operator[] and erase. size_ must stay the sum of all counts, as
 * it is the bound that keeps the walk in find inside the list.
 */
#include "game/progression/perk_pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

perkPool::perkPool(std::initializer_list<perk> perks) {
    for (const perk& added : perks)
        push_back(added);
}

void perkPool::push_back(const perk& added) {
    // Perks are compared by pointer, so two records with equal content get separate entries.
    auto held = std::find_if(entries_.begin(), entries_.end(),
                             [&](const entry& e) { return e.held == added; });
    if (held == entries_.end()) {
        entries_.push_back({added, 1});
    } else {
        ++held->count;
    }
    ++size_;
}

std::vector<perkPool::entry>::iterator perkPool::find(std::size_t& index) {
    if (index >= size_) {
        throw std::out_of_range("perkPool: reference " + std::to_string(index) + " of " +
                                std::to_string(size_));
    }
    auto at = entries_.begin();
    // With counts 2, 3 and 1, index 4 passes the first entry, becomes 2 and stops at the second,
    // since 2 is below 3.
    while (index >= at->count) {
        index -= at->count;
        ++at;
    }
    return at;
}

const perkPool::perk& perkPool::operator[](std::size_t index) const {
    // find writes only to its index argument, here a local copy, so the pool itself stays
    // unchanged.
    return const_cast<perkPool*>(this)->find(index)->held;
}

void perkPool::erase(std::size_t index) {
    auto at = find(index);
    // The perk keeps its place while references to it are left, so the order stays that of
    // the first additions.
    if (--at->count == 0) entries_.erase(at);
    --size_;
}

void perkPool::clear() {
    entries_.clear();
    size_ = 0;
}

std::size_t perkPool::count(const perk& wanted) const {
    for (const entry& e : entries_) {
        if (e.held == wanted) return e.count;
    }
    return 0;
}

}  // namespace game
