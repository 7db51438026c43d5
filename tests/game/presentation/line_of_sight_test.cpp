// The combat camera in every shipped map block: the player walks a route through each block,
// along and across it, with its back to the walls and turning round, and in every frame the
// camera stands above the floor, outside every wall, and sees the player with nothing between.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/random.h"
#include "engine/scene/scene.h"
#include "game/content/map_block_templates.h"
#include "game/run/exit_beacon.h"
#include "tests/game/content/block_chains.h"
#include "tests/game/presentation/camera_fixture.h"

namespace game {
namespace {

class LineOfSightTest : public testing::CameraFixture {
  protected:
    // Frames of 1/30 s, as the game runs on a phone.
    static constexpr double kFrame = 1.0 / 30.0;
    // The leader waits while the player is farther behind than this.
    static constexpr float kLeash = 1.5f;

    LineOfSightTest() : blocks(mapBlockDesigns::load(mapBlockDesigns::defaultFile())) {}

    // No fixture set-up: each chain builds its own scene.
    void SetUp() override {}

    void build(const testing::blockDesigns& chain) {
        placed = testing::placeChain(runtime.scene(), blocks, chain);
        controller = &shipped.addTo(runtime.scene());
        // The way-finding guide's agent would jostle the leader at the points they share.
        controller->cineGuide.reset();
        const engine::Vec3 start = placed.front()->startLocation->transform().position();
        makePlayer(start + engine::Vec3{0.0f, 0.9f, 0.0f});
        engine::Object& lead = runtime.scene().createObject("leader");
        lead.transform().setPosition(start);
        leader = &lead.addComponent<engine::NavAgent>();
        leader->speed = 6.0f;
        runtime.step(kFrame);
    }

    // Across each block not walked before at three depths, left and right, with a step back
    // after each crossing (so the player turns round); straight through the others; then
    // through the exit.
    std::vector<engine::Vec3> route(std::set<std::string>& walked) {
        std::vector<engine::Vec3> points;
        const engine::NavWorld& nav = runtime.scene().module<engine::NavWorld>();
        const auto add = [&](engine::Vec3 point) {
            if (auto hit = nav.samplePosition(point, 3.0f)) points.push_back(hit->position);
        };
        for (MapBlock* block : placed) {
            const std::string& name = block->object().name();
            const engine::Vec3 origin = block->object().transform().position();
            const mapBlockDesigns::box& floor = blocks.designs().find(name)->boxes.front();
            const float halfWidth = floor.size.x * 0.5f - 1.5f;
            const float near = floor.center.z - floor.size.z * 0.5f + 2.5f;
            const float depth = floor.size.z - 5.0f;
            if (!walked.insert(name).second) {
                add(origin + engine::Vec3{0.0f, 0.0f, near + depth});
                continue;
            }
            for (int row = 0; row < 3; ++row) {
                const float z = near + depth * static_cast<float>(row) / 2.0f;
                const float side = row % 2 == 0 ? -1.0f : 1.0f;
                add(origin + engine::Vec3{side * halfWidth, 0.0f, z});
                add(origin + engine::Vec3{-side * halfWidth, 0.0f, z});
                add(origin + engine::Vec3{0.0f, 0.0f, z - 3.0f});
            }
        }
        auto* exit = placed.back()->object().getComponentInChildren<exitBeacon>();
        points.push_back(exitBeacon::approachPoint(exit->transform()));
        return points;
    }

    // The stick that runs the player toward the leader, as seen from the main camera.
    void steerTowardLeader() {
        const engine::Vec3 at = player().transform().position();
        engine::Vec3 toward = leader->transform().position() - at;
        toward.y = 0.0f;
        auto& stick = runtime.input().scripted();
        if (engine::length(toward) < 0.3f) {
            stick.setAxis("Horizontal", 0.0f);
            stick.setAxis("Vertical", 0.0f);
            return;
        }
        engine::Vec3 view = at - engine::Camera::main(runtime)->transform().position();
        view.y = 0.0f;
        const engine::Vec3 local = glm::inverse(engine::lookRotation(engine::normalized(view))) *
                                   engine::normalized(toward);
        stick.setAxis("Horizontal", engine::clamp(local.x, -1.0f, 1.0f));
        stick.setAxis("Vertical", engine::clamp(local.z, -1.0f, 1.0f));
    }

    // What is wrong with the camera's view of the player this frame, or "".
    std::string sightProblem() {
        const engine::Camera& eye = *engine::Camera::main(runtime);
        const engine::Vec3 from = eye.transform().position();
        const engine::Vec3 body = player().transform().position();
        auto& physics = engine::PhysicsWorld::of(runtime.scene());
        const auto mask = engine::layerBit(engine::kDefaultLayer);
        if (from.y <= 0.0f) return "the camera is below the floor";
        // From the player outward: a camera inside a wall or under the floor lies beyond the
        // surface the cast meets first.
        if (auto hit = physics.raycast(body, from - body, engine::distance(body, from), mask))
            return "geometry between the player and the camera: " + hit->object->name();
        const auto seen = physics.raycast(from, body - from, engine::distance(body, from), mask);
        if (!seen || seen->object != &player())
            return std::string("the camera's look at the player meets ") +
                   (seen ? seen->object->name() : "nothing");
        const engine::Vec3 pixel = eye.worldToScreenPoint(body);
        if (pixel.z <= 0.0f || pixel.x < 0.0f || pixel.y < 0.0f || pixel.x > eye.pixelSize().x ||
            pixel.y > eye.pixelSize().y)
            return "the player is out of the picture";
        return "";
    }

    mapBlockTemplates blocks;
    std::vector<MapBlock*> placed;
    engine::NavAgent* leader = nullptr;
};

TEST_F(LineOfSightTest, TheCameraSeesThePlayerInEveryFrameThroughEveryShippedBlock) {
    const auto chains = testing::everyBlockChain(blocks.designs());
    ASSERT_FALSE(chains.empty());
    std::set<std::string> walked;
    for (size_t variant = 0; variant < chains.size(); ++variant) {
        const testing::blockDesigns& chain = chains[variant];
        SCOPED_TRACE(chain.front()->name + " to " + chain.back()->name);
        runtime.registerScene(static_cast<int>(variant) + 10, [](engine::Scene&) {});
        runtime.loadScene(static_cast<int>(variant) + 10);
        runtime.step(kFrame);
        runtime.random().reseed(7);
        build(chain);
        int frames = 0;
        float nearest = 0.0f;
        for (const engine::Vec3 waypoint : route(walked)) {
            leader->setDestination(waypoint);
            // Twenty seconds to reach each point.
            int left = 20 * 30;
            while (left-- > 0) {
                leader->setStopped(engine::distance(leader->transform().position(),
                                                    player().transform().position()) >
                                   kLeash + 0.9f);
                steerTowardLeader();
                runtime.step(kFrame);
                ++frames;
                const std::string problem = sightProblem();
                ASSERT_EQ(problem, "")
                    << "frame " << frames << ", player at " << player().transform().position().x
                    << ", " << player().transform().position().z;
                const engine::Vec3 at = player().transform().position();
                nearest = engine::distance(engine::Vec3{at.x, 0.0f, at.z},
                                           engine::Vec3{waypoint.x, 0.0f, waypoint.z});
                if (nearest < 0.6f) break;
            }
            ASSERT_LT(nearest, 0.6f)
                << "the player reaches " << waypoint.x << ", " << waypoint.z << " from "
                << player().transform().position().x << ", " << player().transform().position().z
                << "; the leader is at " << leader->transform().position().x << ", "
                << leader->transform().position().z;
        }
    }
}

}  // namespace
}  // namespace game
