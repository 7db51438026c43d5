/*
 * Checks the order in which Event calls its listeners and what happens when they are added or
 * removed, also from inside a running raise. The listeners append to a list that is compared
 * whole, so a missing, extra or misplaced call fails the test.
 */
#include "engine/scene/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, CallsListenersInTheOrderAdded) {
    Event<int> event;
    std::vector<std::string> calls;
    event.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const ListenerHandle b = event.add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.raise(1);
    EXPECT_TRUE(event.remove(b));
    // The handle is spent after the first removal, so a second one reports false.
    EXPECT_FALSE(event.remove(b));
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Event, ListenersMayRemoveAndAddDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the lambdas, which capture them by reference and read them only when
    // raised, after add has filled them in.
    ListenerHandle self, later;
    // The first listener removes itself and a later one, and adds a new one.
    self = event.add([&] {
        calls.push_back("self");
        event.remove(self);
        event.remove(later);
        event.add([&] { calls.push_back("added"); });
    });
    later = event.add([&] { calls.push_back("later"); });
    event.add([&] { calls.push_back("last"); });
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
    // Four listeners were added in all and two removed, leaving "last" and "added".
    EXPECT_EQ(event.listenerCount(), 2u);
}

TEST(Event, NestedRaiseSeesTheSameRules) {
    Event<int> event;
    std::vector<int> calls;
    ListenerHandle second;
    event.add([&](int depth) {
        calls.push_back(depth);
        // Only the outer raise nests; without this check each raise would start another without
        // end.
        if (depth == 0) {
            event.raise(1);
            event.remove(second);
        }
    });
    second = event.add([&](int depth) { calls.push_back(10 + depth); });
    event.raise(0);
    // Inner raise calls both; the removal after it keeps the outer raise from calling `second`.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11}));
}

}  // namespace
}  // namespace engine
