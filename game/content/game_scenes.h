#pragma once

namespace engine {
class Scene;
}

namespace game {

// Scene 2: the level scene; each subsystem adds the objects it publishes in the registry.
void buildLevelScene(engine::Scene& scene);

}  // namespace game
