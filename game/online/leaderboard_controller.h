#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
class Template;
}  // namespace engine

namespace game {

struct LeaderboardEntry;

// The global and the friends leaderboard of one statistic: each a panel filled with one row per
// entry read from the backend, the signed-in player's own row in its own colour. One live
// instance survives scene changes; the operations are static and act on it.
class LeaderboardController : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> leaderboardPanel;
    std::shared_ptr<const engine::Template> listingPrefab;
    engine::Ref<engine::Object> listingContainer;
    // Background of other players' rows and of the signed-in player's row.
    engine::Vec4 classicColor{1.0f};
    engine::Vec4 mineColor{1.0f};
    bool EnableFriendsLeaderboard = true;
    engine::Ref<engine::Object> friendsLeaderboardPanel;
    std::shared_ptr<const engine::Template> friendsListingPrefab;
    engine::Ref<engine::Object> friendsListingContainer;

    // The live instance.
    static inline engine::Ref<LeaderboardController> lc;

    static void OpenLeaderboard(const std::string& statName, int32_t macCount);
    static void OpenFriendsLeaderboard(const std::string& statName, int32_t macCount);
    static void CloseLeaderboard();
    static void CloseFriendsLeaderboard();
    // The reads themselves: statistic `table` from position 0, at most `nb` entries. Their
    // answers show the panel and append one row per entry; opening never clears earlier rows.
    static void GetLeaderboard(const std::string& table, int32_t nb);
    static void GetFriendsLeaderboard(const std::string& table, int32_t nb);

    void onEnable() override;

  private:
    struct Board;
    Board global();
    Board friends();
    static void read(const std::string& table, int32_t nb, bool ofFriends);
    void show(const Board& board, const std::vector<LeaderboardEntry>& entries);
    static void close(const Board& board);
};

}  // namespace game
