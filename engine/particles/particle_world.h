#pragma once
// ParticleWorld: the scene's particle emitters, moved once per frame after the routines
// (SceneModule::afterRoutines) by the frame's game time, in the order they went live. Colliding
// emitters sweep their particles against the scene's PhysicsWorld; each emitter's collision
// handlers run right after its particles moved. Made by the first emitter of a scene.

#include "engine/scene/scene.h"
#include "engine/scene/scene_module.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

class ParticleEmitter;
class ParticleObstacles;

class ParticleWorld : public SceneModule {
  public:
    explicit ParticleWorld(Scene& scene);
    ~ParticleWorld() override;

    static ParticleWorld& of(Scene& scene) { return scene.module<ParticleWorld>(); }

    // The live emitters (enabled, on objects active in the hierarchy), for the renderer.
    std::span<ParticleEmitter* const> emitters() const { return emitters_; }
    std::size_t particleCount() const;

    void afterRoutines(float dt) override;
    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    std::vector<ParticleEmitter*> emitters_;
    std::unique_ptr<ParticleObstacles> obstacles_;
    bool stepping_ = false;
};

}  // namespace engine
