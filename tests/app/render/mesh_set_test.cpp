#include "app/render/mesh_set.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace app {
namespace {

// A box of the given height standing with its foot at `foot`, told apart by its colour's red.
MeshInstance box(float foot, float height, float tag) {
    MeshInstance out;
    out.model =
        glm::scale(glm::translate(glm::mat4(1.0f), {0, foot + 0.5f * height, 0}), {1, height, 1});
    out.colour.r = tag;
    return out;
}

std::vector<float> tags(const std::vector<MeshInstance>& instances) {
    std::vector<float> out;
    for (const MeshInstance& instance : instances)
        out.push_back(instance.colour.r);
    return out;
}

TEST(OrderShadowCastersFirst, PutsTheCastersAheadOfTheFloorTilesKeepingEachGroupsOrder) {
    const std::vector<MeshInstance> instances{box(-1, 1, 1), box(0, 1.2f, 2), box(-1, 1, 3),
                                              box(0, 3, 4), box(-0.5f, 0.5f, 5)};
    std::vector<MeshInstance> ordered{box(0, 1, 9)};  // left from an earlier frame
    EXPECT_EQ(orderShadowCastersFirst(engine::MeshShape::box, instances, 0.0f, ordered), 2u);
    EXPECT_EQ(tags(ordered), (std::vector<float>{2, 4, 1, 3, 5}));
}

}  // namespace
}  // namespace app
