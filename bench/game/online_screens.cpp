// The main loop's work when a friends list answer arrives at the friends screen of the menu:
// the first answer makes one row per friend, a later unchanged answer only compares it with the
// one before. Each prints its cost per friend of the answer.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "game/content/friends_screen.h"
#include "game/online/friends_controller.h"

namespace {

std::vector<game::FriendInfo> friendsList(int64_t count) {
    std::vector<game::FriendInfo> friends;
    for (int64_t i = 0; i < count; ++i)
        friends.push_back({"PLAYER" + std::to_string(1000000 + i), "Friend " + std::to_string(i)});
    return friends;
}

// Rows made for every friend of a first answer, and removed again with the screen's list.
void FriendsFirstAnswer(benchmark::State& state) {
    engine::Runtime runtime;
    game::buildFriendsScreen(runtime.scene());
    game::FriendsController& controller = *game::FriendsController::fc;
    const auto answer = friendsList(state.range(0));
    for (auto _ : state) {
        controller.myFriends.clear();
        controller.DisplayFriends(answer);
        engine::Object& rows = *controller.friendScrollView;
        while (rows.transform().childCount() > 0)
            rows.scene().destroy(
                rows.transform().child(rows.transform().childCount() - 1).object());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FriendsFirstAnswer)->Arg(20)->Arg(200);

// An answer equal to the one before: every friend is found, no row is made.
void FriendsUnchangedAnswer(benchmark::State& state) {
    engine::Runtime runtime;
    game::buildFriendsScreen(runtime.scene());
    game::FriendsController& controller = *game::FriendsController::fc;
    const auto answer = friendsList(state.range(0));
    controller.DisplayFriends(answer);
    for (auto _ : state)
        controller.DisplayFriends(answer);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FriendsUnchangedAnswer)->Arg(20)->Arg(200)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
