#include "game/presentation/custom_animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/content/player_template.h"

namespace game {
namespace {

// The player's controller starts with "VectorZero" off, which runs the model; the behaviour
// stands it still from its first frame, and nothing else changes until something moves it.
TEST(CustomAnimatorTest, TheModelStandsFromItsFirstFrame) {
    engine::Runtime runtime;
    struct Case {
        const char* name;
        bool withBehaviour;
        const char* pose;
    };
    for (const Case& c : {Case{"bare", false, "run"}, Case{"custom animator", true, "idle"}}) {
        SCOPED_TRACE(c.name);
        engine::Object& model = runtime.scene().createObject(c.name);
        auto& anim = model.addComponent<engine::Animator>(playerTemplate::animatorController());
        if (c.withBehaviour) model.addComponent<customAnimator>();
        for (int i = 0; i < 20; ++i)
            runtime.step(0.02);
        EXPECT_EQ(anim.getBool("VectorZero"), c.withBehaviour);
        EXPECT_EQ(anim.currentState().pose, c.pose);
    }
}

TEST(CustomAnimatorTest, AnObjectWithoutAnAnimatorIsRefusedByName) {
    engine::Runtime runtime;
    engine::Object& model = runtime.scene().createObject("Statue");
    try {
        model.addComponent<customAnimator>();
        FAIL() << "an object without an animator was taken";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Statue"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
