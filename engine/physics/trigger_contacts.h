#pragma once
// TriggerContacts: which collider pairs touch a trigger, step by step, and which of them began
// touching in the last step. A pair is told once per stay; after the two part (or one leaves
// the world) it counts again when they touch again.

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class TriggerContacts {
  public:
    // The trigger first (the lower serial first when both are triggers).
    struct Pair {
        Collider* first;
        Collider* second;
    };

    // A pair touches in the step being collected. Serials give the pairs a stable order.
    void touch(Collider& a, std::uint64_t serialA, Collider& b, std::uint64_t serialB);
    // Ends the step: the pairs that touch now and did not in the previous step, in order of
    // their serials. Valid until the next call.
    const std::vector<Pair>& finishStep();
    // The collider left the world: its pairs are forgotten, so a return counts as an entry.
    void forget(const Collider& collider);

  private:
    struct Entry {
        std::uint64_t firstSerial;
        std::uint64_t secondSerial;
        Pair pair;
    };

    std::vector<Entry> previous_;
    std::vector<Entry> current_;
    std::vector<Pair> entered_;
};

}  // namespace engine
