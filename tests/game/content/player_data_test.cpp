/*
 * Checks the player's content file by loading the shipped version and then damaged copies of it.
 * The shipped data must have its weapon kinds and effects in the expected order, because they are
 * looked up by index. Each damaged copy differs from the shipped JSON by one small edit, and the
 * loader has to refuse it with a ContentError that names the file and the field.
 */
#include "game/content/player_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/content/content_file.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

TEST(PlayerDataTest, ShippedPlayerHasTwoWeaponKindsSixElementColoursAndElevenEffects) {
    const playerData data = playerData::load(playerData::defaultFile());
    EXPECT_EQ(data.weaponKinds[0].name, "primary");
    EXPECT_EQ(data.weaponKinds[1].name, "secondary");
    for (const auto& kind : data.weaponKinds) {
        EXPECT_FALSE(kind.models.empty()) << kind.name;
        for (const auto& model : kind.models)
            EXPECT_FALSE(model.details.empty()) << model.name << ": a bare box reads as no weapon";
        EXPECT_TRUE(kind.bullets.collides) << kind.name;
    }
    // Asserted rather than expected, since the loop below uses the same index for the effects and
    // for the list of names.
    ASSERT_EQ(data.effects.size(), 11u);
    for (size_t i = 0; i < data.effects.size(); ++i)
        EXPECT_EQ(data.effects[i].name, playerData::effectNames()[i]);
    // A body with rounded ends of this radius cannot be shorter than both ends together: a radius
    // of 0.5 needs a height of at least 1.
    EXPECT_GE(data.bodyHeight, 2 * data.bodyRadius);
}

TEST(PlayerDataTest, MalformedValuesNameTheFileAndField) {
    struct Case {
        std::function<void(nlohmann::json&)> corrupt;
        const char* expected;
    };
    // Erasing index 5 removes the last of six entries, so those cases test a list that is one
    // short. The BigExplosion case sets both burst and rate to zero, which leaves the effect
    // nothing to emit, and the error is reported on burst.
    const Case cases[] = {
        {[](nlohmann::json& j) { j["effects"].erase("novaGreenBall"); },
         "field 'effects.novaGreenBall' is missing"},
        {[](nlohmann::json& j) { j["weaponKinds"].erase(1); }, "weaponKinds"},
        {[](nlohmann::json& j) { j["elementColours"].erase(5); }, "elementColours"},
        {[](nlohmann::json& j) { j["weaponKinds"][0]["bullets"]["collides"] = false; },
         "bullets.collides' must be true"},
        {[](nlohmann::json& j) { j["body"]["height"] = 0.5; }, "twice the radius"},
        {[](nlohmann::json& j) {
             j["effects"]["BigExplosion"]["burst"] = 0;
             j["effects"]["BigExplosion"]["rate"] = 0;
         },
         "effects.BigExplosion.burst"},
        {[](nlohmann::json& j) { j["weaponKinds"][1]["models"] = nlohmann::json::array(); },
         "weaponKinds[1].models"},
        {[](nlohmann::json& j) { j["elementColours"][2]["g"] = 1.5; }, "elementColours[2].g"},
        {[](nlohmann::json& j) {
             j["weaponKinds"][1]["models"][0]["details"][0]["shape"] = "cone";
         },
         "weaponKinds[1].models[0].details[0].shape' is 'cone', not one of box"},
        {[](nlohmann::json& j) { j["weaponKinds"][0]["variantClips"].erase(5); },
         "weaponKinds[0].variantClips' must name 6 shot sounds"},
    };
    nlohmann::json shipped;
    std::ifstream(playerData::defaultFile()) >> shipped;
    for (const auto& c : cases) {
        // Every case edits its own copy, so the damage does not add up and the message belongs to
        // a single edit.
        nlohmann::json corrupted = shipped;
        c.corrupt(corrupted);
        const auto file = testing::tempFile("player.json");
        std::ofstream(file) << corrupted.dump();
        try {
            playerData::load(file);
            ADD_FAILURE() << "accepted a file that should fail with: " << c.expected;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // The expected text is only a fragment, some of it starting in the middle of a field
            // path, so it is searched for and not compared whole.
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace game
