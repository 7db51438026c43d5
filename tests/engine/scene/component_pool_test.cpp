#include "engine/scene/component_pool.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <typeindex>

namespace engine {
namespace {

// Classes the pool's blocks are asked for; only their identity matters here.
struct KindA {};
struct KindB {};
const std::type_index kA = typeid(KindA);
const std::type_index kB = typeid(KindB);

std::uintptr_t address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

bool poisoned(const void* block) {
#if defined(__SANITIZE_ADDRESS__)
    return __asan_address_is_poisoned(block) != 0;
#else
    static_cast<void>(block);
    return false;
#endif
}

// A freed block is handed out again by the next allocation of its size; the sanitizer build
// keeps it poisoned instead, so that a stale pointer to it is reported.
void expectFreed(void* freed, void* next) {
    if (ComponentPool::kReusesBlocks) {
        EXPECT_EQ(next, freed);
    } else {
        EXPECT_NE(next, freed);
        EXPECT_TRUE(poisoned(freed));
    }
}

// Sizes within one slab, a slab's worth and beyond (a slab of their own).
TEST(ComponentPool, BlocksAreAlignedUsableAndReusedForEachSize) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{24}, std::size_t{88},
                                   std::size_t{4096}, std::size_t{65'536}, std::size_t{200'000}}) {
        SCOPED_TRACE(size);
        ComponentPool pool;
        std::array<void*, 3> blocks{};
        for (void*& block : blocks) {
            block = pool.allocate(size, kA);
            EXPECT_EQ(address(block) % ComponentPool::kAlignment, 0u);
            std::memset(block, 0xAB, size);
        }
        EXPECT_NE(blocks[0], blocks[1]);
        EXPECT_NE(blocks[1], blocks[2]);
        ComponentPool::release(blocks[1]);
        void* next = pool.allocate(size, kA);
        expectFreed(blocks[1], next);
        for (void* block : {blocks[0], next, blocks[2]})
            ComponentPool::release(block);
    }
}

// Another kind made in between, of the same size or not, takes no place among them.
TEST(ComponentPool, BlocksOfOneKindSitSideBySide) {
    for (const std::size_t otherSize : {std::size_t{88}, std::size_t{40}}) {
        SCOPED_TRACE(otherSize);
        ComponentPool pool;
        void* first = pool.allocate(88, kA);
        void* between = pool.allocate(otherSize, kB);
        void* second = pool.allocate(88, kA);
        EXPECT_EQ(address(second) - address(first), 96u);
        ComponentPool::release(first);
        // A freed block goes back to its own kind only.
        void* other = pool.allocate(otherSize, kB);
        EXPECT_NE(other, first);
        for (void* block : {between, second, other})
            ComponentPool::release(block);
    }
}

TEST(ComponentPool, SizesKeepTheirOwnBlocksAcrossPools) {
    ComponentPool a;
    ComponentPool b;
    void* fromA = a.allocate(32, kA);
    void* fromB = b.allocate(32, kA);
    ComponentPool::release(fromA);
    // A block goes back to the pool it came from, never to another one.
    void* nextB = b.allocate(32, kA);
    EXPECT_NE(nextB, fromA);
    void* nextA = a.allocate(32, kA);
    expectFreed(fromA, nextA);
    for (void* block : {fromB, nextA, nextB})
        ComponentPool::release(block);
}

// A component larger than a slab, among small ones, through its whole life in a scene.
struct Big : Component {
    std::array<std::uint8_t, 150'000> bytes{};
};
struct Small : Component {
    int value = 7;
};

TEST(ComponentPool, HoldsComponentsOfAnySizeInAScene) {
    Runtime runtime;
    Object& o = runtime.scene().createObject("o");
    auto& big = o.addComponent<Big>();
    auto& small = o.addComponent<Small>();
    big.bytes.back() = 9;
    runtime.scene().destroy(big);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(poisoned(&big));
#endif
    auto& again = o.addComponent<Big>();
    EXPECT_EQ(again.bytes.back(), 0);
    EXPECT_EQ(small.value, 7);
    runtime.scene().destroy(o);
    EXPECT_EQ(runtime.scene().objectCount(), 0u);
}

}  // namespace
}  // namespace engine
