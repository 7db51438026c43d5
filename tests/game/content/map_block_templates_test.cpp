/*
 * Builds the shipped map blocks in a bare runtime and measures them with the engine's own systems:
 * rays for the floors, component lookups for the wiring, and a navigation mesh for the way
 * through. The fixture's catalogue plays both sides, as designs() gives the expected values and
 * find() the template under test. Blocks are first checked one at a time, then joined into whole
 * levels, and finally built from a template whose catalogue is gone.
 */
#include "game/content/map_block_templates.h"

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_surface.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "game/run/exit_beacon.h"
#include "game/run/map_block.h"
#include "game/run/prop_randomizer.h"
#include "tests/game/content/block_chains.h"

namespace game {
namespace {

class MapBlockTemplatesTest : public ::testing::Test {
  protected:
    MapBlockTemplatesTest() : blocks(mapBlockDesigns::load(mapBlockDesigns::defaultFile())) {}

    // The first surface under a point: a ray straight down from above every box.
    std::optional<float> floorUnder(engine::Vec3 point) {
        // The ray starts 20 above the point and is 40 long, so it covers 20 to either side. Over a
        // floor with its top at 0 it returns 0; if the point lies inside a box 3 tall, the ray
        // meets the box's top first and returns 3, which the callers reject. With nothing below,
        // the result is empty.
        auto hit = engine::PhysicsWorld::of(runtime.scene())
                       .raycast(point + engine::Vec3{0, 20, 0}, {0, -1, 0}, 40.0f);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }

    engine::Runtime runtime;
    mapBlockTemplates blocks;
};

TEST_F(MapBlockTemplatesTest, EveryShippedBlockBuildsItsPlacesOnItsOwnFloor) {
    for (const mapBlockDesigns::block& design : blocks.designs().blocks) {
        SCOPED_TRACE(design.name);
        // Placed away from zero so that a position left in block coordinates is noticed. The
        // height stays 0 because the floor checks below compare with 0.
        const engine::Vec3 origin{40.0f, 0.0f, -20.0f};
        engine::Object& root = runtime.scene().instantiate(*blocks.find(design.name), origin);
        auto* block = root.getComponent<MapBlock>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->spawners.size(), design.spawners.size());
        for (const auto& spawner : block->spawners) {
            const engine::Vec3 at = spawner->transform().position();
            // The value -99 stands for "no floor at all" and is far outside the tolerance, so a
            // hole fails the check without reading an empty optional.
            EXPECT_NEAR(floorUnder(at).value_or(-99.0f), 0.0f, 1e-3f)
                << "a spawn point stands on open floor, not in a box: " << at.x << ", " << at.z;
        }
        if (design.startLocation) {
            EXPECT_NEAR(floorUnder(block->startLocation->transform().position()).value_or(-99), 0,
                        1e-3f);
        }
        if (design.exitPos) {
            // For example, an exitPos of (0, 0, 10) must end up at (40, 0, -10) with this origin.
            EXPECT_EQ(block->ExitPos->transform().position(), origin + *design.exitPos);
        }
        if (design.exit) {
            auto* exit = root.getComponentInChildren<exitBeacon>();
            ASSERT_NE(exit, nullptr);
            // The point must lie 3 from the exit and at a larger z. With an exit at (0, 0, 12) in
            // the design, the beacon stands at (40, 0, -8), and a point straight ahead of it would
            // be (40, 0, -5).
            const engine::Vec3 beyond = exitBeacon::approachPoint(exit->transform());
            EXPECT_NEAR(engine::distance(beyond, origin + *design.exit), 3.0f, 1e-4f);
            EXPECT_GT(beyond.z, origin.z + design.exit->z) << "deeper into the block";
            EXPECT_NEAR(floorUnder(beyond).value_or(-99.0f), 0.0f, 1e-3f)
                << "the guide and the pilot head for open floor past the exit";
        }
        if (design.blocker) {
            // The blocker has to exist even though it is switched off, so this stops the test
            // before the lines below use it. Its collider is already attached, ready for when the
            // object is made active.
            ASSERT_TRUE(block->blocker);
            EXPECT_FALSE(block->blocker->activeSelf()) << "built open, out of the navigation build";
            EXPECT_NE(block->blocker->getComponent<engine::BoxCollider>(), nullptr);
        }
        if (design.trigger) {
            auto* volume = block->trigger->getComponent<engine::BoxCollider>();
            ASSERT_NE(volume, nullptr);
            // As a trigger the volume notices bodies without stopping them, so it may lie across
            // the player's way.
            EXPECT_TRUE(volume->isTrigger);
            EXPECT_EQ(block->trigger->getComponent<engine::MeshRenderer>(), nullptr) << "unseen";
        }
        // Counting the shown props keeps the check independent of which one was picked. No frame
        // is stepped in this test, so the choice must already be made when instantiate returns.
        for (auto* chooser : root.getComponentsInChildren<propRandomizer>()) {
            int shown = 0;
            for (const auto& prop : chooser->obj)
                shown += prop->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, 1);
        }
        // All blocks are built at the same origin, so one left behind would put its boxes under
        // the rays meant for the next.
        runtime.scene().destroy(root);
    }
}

TEST_F(MapBlockTemplatesTest, BlockGeometryIsStaticLevelGeometryWithItsLook) {
    const mapBlockDesigns::block& design = blocks.designs().blocks.front();
    engine::Object& root = runtime.scene().instantiate(*blocks.find(design.name));
    size_t boxes = 0;
    for (auto* collider : root.getComponentsInChildren<engine::BoxCollider>()) {
        // Trigger volumes are neither solid nor drawn, so they would fail the checks below and
        // spoil the count.
        if (collider->isTrigger) continue;
        EXPECT_TRUE(collider->isStaticGeometry()) << collider->object().name();
        ++boxes;
        // The box's own look, then its trim if its colour has one.
        const auto looks = collider->object().getComponents<engine::MeshRenderer>();
        ASSERT_FALSE(looks.empty()) << collider->object().name();
        EXPECT_LE(looks.size(), 2u) << collider->object().name();
        EXPECT_EQ(looks.front()->size, collider->size) << collider->object().name();
    }
    // Live solid boxes: the geometry and the shown prop of each group (the blocker is off).
    EXPECT_EQ(boxes, design.boxes.size() + design.props.size());
    // The first children of the root are the boxes in design order, which lets child i be compared
    // with boxes[i]. A box with a band carries a second renderer for it.
    for (size_t i = 0; i < design.boxes.size(); ++i) {
        const auto looks = root.transform().child(i).object().getComponents<engine::MeshRenderer>();
        EXPECT_EQ(looks.size(), design.boxes[i].band ? 2u : 1u) << "box " << i;
    }
    const mapBlockDesigns::box& first = design.boxes.front();
    auto* floor = root.transform().child(0).object().getComponent<engine::MeshRenderer>();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->size, first.size);
    EXPECT_EQ(floor->colour, first.colour);
}

// Every start block, then every middle block, then an end block, each placed at the exit of the
// one before: the end block's surface builds a mesh on which the start reaches the exit and
// every spawn point lies.
TEST_F(MapBlockTemplatesTest, ChainedBlocksMakeOneWalkableLevelFromStartToExit) {
    const auto chains = testing::everyBlockChain(blocks.designs());
    ASSERT_FALSE(chains.empty()) << "the designs hold start, middle and end blocks";
    for (size_t variant = 0; variant < chains.size(); ++variant) {
        const testing::blockDesigns& chain = chains[variant];
        // Each chain gets an empty scene of its own, numbered by its position in the list. Loading
        // it leaves the previous chain's blocks behind, so they can't add floor or walls to this
        // one's navigation mesh.
        runtime.registerScene(static_cast<int>(variant), [](engine::Scene&) {});
        runtime.loadScene(static_cast<int>(variant));
        SCOPED_TRACE(chain.front()->name + " to " + chain.back()->name);
        const std::vector<MapBlock*> placed = testing::placeChain(runtime.scene(), blocks, chain);
        auto& world = runtime.scene().module<engine::NavWorld>();
        for (MapBlock* block : placed) {
            for (const auto& spawner : block->spawners) {
                // A spawn point counts as lying on the mesh when the mesh is found within 0.5 of
                // it.
                const auto hit = world.samplePosition(spawner->transform().position(), 0.5f);
                EXPECT_TRUE(hit) << block->object().name() << " " << spawner->name();
            }
        }
        // The placed blocks are in chain order: the start block is at the front, and the end
        // block, the one with the exit, at the back.
        auto* exit = placed.back()->object().getComponentInChildren<exitBeacon>();
        ASSERT_NE(exit, nullptr);
        engine::Object& walker = runtime.scene().createObject("walker");
        // The walker is moved to the start before it gets its agent, so the agent begins on the
        // start block. One frame is then stepped before its path is read.
        walker.transform().setPosition(placed.front()->startLocation->transform().position());
        auto& agent = walker.addComponent<engine::NavAgent>();
        agent.setDestination(exitBeacon::approachPoint(exit->transform()));
        runtime.step(1.0 / 60.0);
        // Complete means the path goes all the way to the destination; a gap between two blocks
        // would leave it short.
        EXPECT_TRUE(agent.isOnNavMesh());
        EXPECT_EQ(agent.pathStatus(), engine::NavPathStatus::Complete)
            << "the way from the start through the exit is open while the blockers are off";
    }
}

TEST_F(MapBlockTemplatesTest, TemplatesOutliveTheCatalogue) {
    std::shared_ptr<const engine::Template> kept;
    {
        mapBlockTemplates shortLived(mapBlockDesigns::load(mapBlockDesigns::defaultFile()));
        // The catalogue ends with this scope while the shared pointer keeps the template alive.
        // Building from it afterwards fails if the template still leans on data owned by the
        // catalogue.
        kept = shortLived.find("mid_pillars");
    }
    ASSERT_TRUE(kept);
    engine::Object& root = runtime.scene().instantiate(*kept);
    EXPECT_EQ(root.name(), "mid_pillars");
    EXPECT_FALSE(root.getComponent<MapBlock>()->spawners.empty());
    EXPECT_EQ(blocks.find("nothing"), nullptr);
}

}  // namespace
}  // namespace game
