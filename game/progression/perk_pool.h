#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/progression/upgrade_set.h"

namespace game {

// A roulette draw pool: references to perks, each perk as often as it was added and not yet
// drawn out. Every start of a level's perk list adds each perk once more, so the pool is kept
// as one count per perk, in the order the perks were first added: its memory stays that of
// the catalogue however many levels are played. Reference i is the i-th when each perk's
// references stand together; a uniform draw over them has the odds of a plain list holding
// the same references.
class perkPool {
  public:
    using perk = std::shared_ptr<const upgradeSet>;

    perkPool() = default;
    perkPool(std::initializer_list<perk> perks);

    void push_back(const perk& added);
    // Reference `index` (below size()).
    const perk& operator[](std::size_t index) const;
    // Takes reference `index` out.
    void erase(std::size_t index);
    void clear();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // How many references to `wanted` the pool holds.
    std::size_t count(const perk& wanted) const;

    bool operator==(const perkPool& other) const = default;

  private:
    struct entry {
        perk held;
        std::size_t count = 0;
        bool operator==(const entry& other) const = default;
    };
    std::vector<entry>::iterator find(std::size_t& index);

    std::vector<entry> entries_;
    std::size_t size_ = 0;
};

}  // namespace game
