/*
 * Keeps the list of live emitters and steps them once per frame. afterRoutines() refreshes the
 * obstacles if some emitter can collide, then steps each emitter and delivers its collisions
 * before the next one moves. Handlers may enable or disable emitters during that loop, so
 * stepping_ makes componentDisabled() blank a slot instead of erasing it, and the blanks are
 * removed when the loop ends.
 */
#include "engine/particles/particle_world.h"

#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_obstacles.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/scope_exit.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/runtime.h"

#include <algorithm>

namespace engine {

namespace {

const Vec3 kStandardGravity{0.0f, -9.81f, 0.0f};

// Refreshing the obstacles rebuilds the grid of body colliders, so it is skipped unless a
// colliding emitter has particles in flight or may send some out.
bool needsObstacles(const ParticleEmitter& emitter) {
    return emitter.collides && (emitter.emitting() || emitter.particleCount() > 0);
}

}  // namespace

ParticleWorld::ParticleWorld(Scene& scene)
    : SceneModule(scene), obstacles_(std::make_unique<ParticleObstacles>()) {}

ParticleWorld::~ParticleWorld() = default;

std::size_t ParticleWorld::particleCount() const {
    std::size_t count = 0;
    for (const ParticleEmitter* emitter : emitters_)
        count += emitter->particleCount();
    return count;
}

void ParticleWorld::componentEnabled(Component& component) {
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(&component)) emitters_.push_back(emitter);
}

void ParticleWorld::componentDisabled(Component& component) {
    auto* emitter = dynamic_cast<ParticleEmitter*>(&component);
    if (!emitter) return;
    auto it = std::find(emitters_.begin(), emitters_.end(), emitter);
    if (it == emitters_.end()) return;
    // While stepping, leave a gap so that the loop's places stay; it closes afterwards.
    if (stepping_) {
        *it = nullptr;
    } else {
        emitters_.erase(it);
    }
}

void ParticleWorld::afterRoutines(float dt) {
    PhysicsWorld* physics = scene().findModule<PhysicsWorld>();
    ParticleObstacles* obstacles = nullptr;
    if (physics && std::any_of(emitters_.begin(), emitters_.end(),
                               [](const ParticleEmitter* e) { return needsObstacles(*e); })) {
        obstacles_->update(*physics);
        obstacles = obstacles_.get();
    }
    const Vec3 gravity = physics ? physics->gravity() : kStandardGravity;
    // Declared before the scope exit below and so destroyed after it: the emitter list has no gaps
    // left when this pass ends.
    Lifecycle::PassScope pass(scene().runtime().lifecycle());
    stepping_ = true;
    // Closes the gaps left by emitters that went away, even when a handler throws.
    const ScopeExit stepped([this] {
        stepping_ = false;
        std::erase(emitters_, nullptr);
    });
    // Emitters that go live during the loop move from the next frame on.
    const std::size_t count = emitters_.size();
    // Goes by index, since an emitter enabled by a handler is appended and may reallocate the
    // list, which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        ParticleEmitter* emitter = emitters_[i];
        if (!emitter) continue;
        emitter->step(dt, gravity, obstacles);
        emitter->tellCollisions();
    }
}

}  // namespace engine
