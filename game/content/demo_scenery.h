#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
class Object;
class Scene;
class Template;
}  // namespace engine

namespace game {

// The scenery scattered round the pilot level (assets/level/scenery.json): the props of the
// level's InitDemo_1, each a lone shape standing on the scatter's height, with no collider, so
// that neither the navigation mesh nor any body meets it.
class demoScenery {
  public:
    int32_t count = 0;
    float height = 0.0f;
    std::vector<std::shared_ptr<const engine::Template>> props;

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed
    // (an unknown shape, a size not above 0, no props).
    static demoScenery load(const std::filesystem::path& file);
    static const demoScenery& shipped();

    // "DemoScenery" with its InitDemo_1, which scatters the props as it is created.
    engine::Object& addTo(engine::Scene& scene) const;
};

}  // namespace game
