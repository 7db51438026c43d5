/*
 * Checks that activating an object with the randomizer leaves one of its listed props active, and
 * that a bad list is refused with an exception. Both tests build the object inactive, fill in the
 * list and then activate it, because the component acts on activation.
 */
#include "game/run/prop_randomizer.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"

namespace game {
namespace {

TEST(PropRandomizerTest, ShowsExactlyOnePropAndEveryPropComesUp) {
    engine::Runtime runtime;
    // A fixed seed makes the draws, and so the counts below, the same on each run.
    runtime.random().reseed(3);
    std::array<int, 3> shown{};
    // Sixty rounds over three props average 20 showings each, so the bound of more than 5 leaves
    // wide room for chance.
    for (int round = 0; round < 60; ++round) {
        engine::Object& scenery = runtime.scene().createObject("scenery");
        std::vector<engine::Ref<engine::Object>> props;
        for (int i = 0; i < 3; ++i)
            props.push_back(&scenery.createChild("prop" + std::to_string(i)));
        // One prop starts hidden, so the component has to show its choice as well as hide the
        // others; otherwise drawing this one would leave none active.
        props[1]->setActive(false);
        // Built inactive, as a template is, so the props are set before the handler runs.
        scenery.setActive(false);
        scenery.addComponent<propRandomizer>().obj = props;
        scenery.setActive(true);
        int active = 0;
        for (int i = 0; i < 3; ++i) {
            if (props[i]->activeSelf()) {
                ++active;
                ++shown[i];
            }
        }
        EXPECT_EQ(active, 1) << "round " << round;
        runtime.scene().destroy(scenery);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(shown[i], 5) << "prop " << i << " is drawn like the others";
}

TEST(PropRandomizerTest, RefusesAnEmptyListOrAGoneProp) {
    engine::Runtime runtime;
    engine::Object& gone = runtime.scene().createObject("gone");
    // Taken while the object still exists, so the list later holds an entry whose target is gone.
    engine::Ref<engine::Object> goneRef = &gone;
    runtime.scene().destroy(gone);
    for (const auto& [props, message] :
         {std::pair{std::vector<engine::Ref<engine::Object>>{}, "'rock': obj is empty"},
          std::pair{std::vector<engine::Ref<engine::Object>>{goneRef},
                    "'rock': obj[0] is missing"}}) {
        engine::Object& scenery = runtime.scene().createObject("rock");
        scenery.setActive(false);
        scenery.addComponent<propRandomizer>().obj = props;
        try {
            // The exception leaves through this call; reaching the next line means the list was
            // accepted.
            scenery.setActive(true);
            ADD_FAILURE() << "not refused: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace game
