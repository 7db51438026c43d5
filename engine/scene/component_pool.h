#pragma once
// ComponentPool: the memory a runtime's components live in. Components of one kind (class) sit
// side by side in slabs of their own, so a per-frame pass over many behaviours of a kind walks
// compact memory instead of one heap block per component with objects, names, transforms and
// the object's other components in between.

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class ComponentPool {
  public:
    // Every block is aligned to this much; components that need more are refused when built.
    static constexpr std::size_t kAlignment = 16;
    // The sanitizer build never hands a freed block out again: it stays poisoned, so a stale
    // pointer to a destroyed component is reported instead of reaching a newer one.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kReusesBlocks = false;
#else
    static constexpr bool kReusesBlocks = true;
#endif

    ComponentPool() = default;
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
    // Every block must have been given back first (the runtime unloads its scenes before).
    ~ComponentPool();

    // A block of `size` bytes for a component of class `kind` (every class has one size).
    void* allocate(std::size_t size, std::type_index kind);
    // Gives a block back to the pool that allocated it; nullptr is ignored.
    static void release(void* block) noexcept;

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // The blocks of one kind of component.
    struct Kind {
        std::size_t slot = 0;
        FreeBlock* free = nullptr;
        // The never-used blocks of the newest slab.
        std::byte* fresh = nullptr;
        std::byte* freshEnd = nullptr;
    };
    // The start of every slab: the size class its blocks belong to.
    struct alignas(kAlignment) SlabHeader {
        Kind* owner;
    };
    struct Slab {
        void* memory;
        std::size_t bytes;
    };

    void addSlab(Kind& kind);

    std::unordered_map<std::type_index, Kind> kinds_;  // nodes never move
    std::vector<Slab> slabs_;
};

}  // namespace engine
