/*
 * Tests InitDemo_1 by placing it on a template, instantiating that into a new runtime's scene and
 * reading back the scene's root objects. One test scatters 200 props and checks their position,
 * height, kind and facing; the other expects bad settings to throw std::invalid_argument out of
 * instantiate, with a message naming the field. No frame is stepped, so the props have to be
 * placed before instantiate returns.
 */
#include "game/run/init_demo_1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace game {
namespace {

class InitDemoTest : public ::testing::Test {
  protected:
    static std::shared_ptr<const engine::Template> prop(const std::string& name) {
        return std::make_shared<const engine::Template>(name, [](engine::Object&) {});
    }
    // A scatter made from a template, as the level makes it, so its values are set before it
    // is created.
    void scatter(std::vector<std::shared_ptr<const engine::Template>> prefabs, int32_t count,
                 float height) {
        // The build function captures the parameters by reference, which holds because the
        // template is a local that is instantiated before this method returns.
        const engine::Template made("scatter", [&](engine::Object& root) {
            auto& spread = root.addComponent<InitDemo_1>();
            spread.Prefabs = prefabs;
            spread.PrefabNum = count;
            spread.PosY = height;
        });
        runtime.scene().instantiate(made);
    }

    engine::Runtime runtime;
};

TEST_F(InitDemoTest, PropsAreScatteredOverTheSquareAtTheirHeightEachTurnedAtRandom) {
    scatter({prop("shard"), prop("rock")}, 200, -0.5f);
    std::set<std::string> kinds;
    int placed = 0;
    float lowest = 1e9f, highest = -1e9f;
    // The quadrants the props face.
    std::set<int> turns;
    for (engine::Object* made : runtime.scene().rootObjects()) {
        if (made->name() == "scatter") continue;
        kinds.insert(made->name());
        ++placed;
        const engine::Vec3 at = made->transform().position();
        EXPECT_EQ(at.y, -0.5f);
        for (const float c : {at.x, at.z}) {
            EXPECT_GE(c, InitDemo_1::lowestCoordinate);
            EXPECT_LE(c, InitDemo_1::highestCoordinate);
            lowest = std::min(lowest, c);
            highest = std::max(highest, c);
        }
        const engine::Vec3 turn = made->transform().eulerAngles();
        // The sine is compared, not the angle, because an upright turn may be read back as 0 or as
        // 180 degrees about x and z, and both have a sine of 0.
        EXPECT_NEAR(std::sin(glm::radians(turn.x)), 0.0f, 1e-3f) << "about the vertical only";
        EXPECT_NEAR(std::sin(glm::radians(turn.z)), 0.0f, 1e-3f);
        // Gives 0 to 3: facing positive x adds 1 and facing positive z adds 2, so a forward of x
        // 0.6 and z -0.8 gives 1.
        turns.insert(static_cast<int>(made->transform().forward().x > 0.0f) +
                     2 * static_cast<int>(made->transform().forward().z > 0.0f));
    }
    EXPECT_EQ(placed, 200);
    EXPECT_EQ(kinds.size(), 2u) << "both templates drawn";
    EXPECT_LT(lowest, 150.0f) << "the whole square is used";
    EXPECT_GT(highest, 850.0f);
    EXPECT_EQ(turns.size(), 4u) << "facing every way";
}

TEST_F(InitDemoTest, AScatterThatCannotBeMadeIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<const engine::Template>> prefabs;
        int32_t count;
        const char* named;
    };
    const Case cases[] = {
        {"a negative count", {prop("shard")}, -1, "PrefabNum"},
        {"props asked of no templates", {}, 3, "Prefabs is empty"},
        {"a missing template", {prop("shard"), nullptr}, 3, "Prefabs[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            scatter(c.prefabs, c.count, 0.0f);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
    // A count of zero needs no templates; this call is outside the try, so a throw here fails the
    // test.
    scatter({}, 0, 0.0f);
}

}  // namespace
}  // namespace game
