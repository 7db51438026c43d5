#include "engine/scene/component_pool.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <new>

namespace engine {

namespace {

// Slabs are this large and aligned to it, so a block finds its slab's header by masking its
// address. A component larger than a slab gets a slab of its own (its block still starts within
// the first kSlabBytes).
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;

std::size_t roundUp(std::size_t bytes, std::size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

ComponentPool::~ComponentPool() {
    for (const Slab& slab : slabs_) {
        ASAN_UNPOISON_MEMORY_REGION(slab.memory, slab.bytes);
        ::operator delete (slab.memory, std::align_val_t{kSlabBytes});
    }
}

void ComponentPool::addSlab(Kind& kind) {
    const std::size_t wanted = sizeof(SlabHeader) + kind.slot;
    const bool shared = wanted <= kSlabBytes;
    const std::size_t bytes = shared ? kSlabBytes : roundUp(wanted, kSlabBytes);
    const std::size_t blocks = shared ? (kSlabBytes - sizeof(SlabHeader)) / kind.slot : 1;
    void* memory = ::operator new (bytes, std::align_val_t{kSlabBytes});
    slabs_.push_back({memory, bytes});
    new (memory) SlabHeader{&kind};
    kind.fresh = static_cast<std::byte*>(memory) + sizeof(SlabHeader);
    kind.freshEnd = kind.fresh + blocks * kind.slot;
    ASAN_POISON_MEMORY_REGION(kind.fresh, blocks * kind.slot);
}

void* ComponentPool::allocate(std::size_t size, std::type_index kind) {
    const std::size_t slot = roundUp(size == 0 ? 1 : size, kAlignment);
    Kind& blocks = kinds_[kind];
    blocks.slot = slot;
    if (FreeBlock* block = blocks.free) {
        ASAN_UNPOISON_MEMORY_REGION(block, slot);
        blocks.free = block->next;
        return block;
    }
    if (blocks.fresh == blocks.freshEnd) addSlab(blocks);
    void* block = blocks.fresh;
    blocks.fresh += slot;
    ASAN_UNPOISON_MEMORY_REGION(block, slot);
    return block;
}

void ComponentPool::release(void* block) noexcept {
    if (!block) return;
    const auto start = reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kSlabBytes} - 1);
    Kind& blocks = *reinterpret_cast<const SlabHeader*>(start)->owner;
    if constexpr (kReusesBlocks) blocks.free = new (block) FreeBlock{blocks.free};
    ASAN_POISON_MEMORY_REGION(block, blocks.slot);
}

}  // namespace engine
