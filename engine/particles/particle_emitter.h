#pragma once
// ParticleEmitter: sends out particles from its object, along its forward direction within a
// cone, as bursts and at a rate, for `duration` seconds (again and again when looping). The
// scene's ParticleWorld moves them once per frame after the routines, in world space.
//
// play() starts a new emission cycle from time 0 (a playing emitter restarts; particles in
// flight live on). stop() ends emission at once; particles in flight live on.
// playing() is true from play() until stop(), or, for a non-looping emitter, until its duration
// has passed and its last particle has died. emitting() is true while it still sends out
// particles. Deactivating the emitter's object (or disabling it) stops it and clears its
// particles.
//
// Colliding particles are swept against the solid colliders on `collidesWith` each frame
// (triggers are never hit). A particle sent out inside a solid collider (a muzzle pressed into
// an enemy) hits it where it starts, unless the collider moves with the emitter's own body.
// A particle that hits ends there, and the behaviours of the emitter's
// object are told onParticleCollision(hit object) once per object per frame; the handler reads
// the frame's events for that object with collisionEvents(). The hit object is the object of the
// body the collider moves with, or the collider's own object when it has no body.
//
// A sound source on the same object is the caller's to play. Particle data lives in fixed arrays
// sized by maxParticles: nothing is allocated per particle or per frame.

#include "engine/math/math.h"
#include "engine/physics/layers.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;
class Object;
class ParticleObstacles;
class RigidBody;

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 1;
};

// Where a particle hit a collider.
struct ParticleCollisionEvent {
    Vec3 intersection{0.0f};
    Vec3 normal{0.0f};    // unit surface normal, facing the particle
    Vec3 velocity{0.0f};  // the particle's velocity as it hit
    Collider* collider = nullptr;
    Object* object = nullptr;  // the hit object (see above)
};

class ParticleEmitter : public Component {
  public:
    // Designer values; changes take effect for the particles emitted afterwards.
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;    // seconds
    float startSpeed = 5.0f;       // metres per second
    float startSize = 0.1f;        // metres
    Vec4 startColor{1.0f};         // RGBA
    float gravityModifier = 0.0f;  // times the physics gravity
    int maxParticles = 1000;       // emission stops while this many are alive
    float rateOverTime = 0.0f;     // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25.0f;  // half angle in degrees around the forward direction
    float coneRadius = 0.0f;  // radius of the disc the particles start from
    bool collides = false;
    LayerMask collidesWith = kAllLayers;

    ParticleEmitter();
    ~ParticleEmitter() override;

    float duration() const { return duration_; }
    // Seconds of one cycle; takes effect at once, also for a cycle under way. Throws
    // std::invalid_argument naming the object for a negative or non-finite value.
    void setDuration(float seconds);
    // Sets the duration of every emitter on `root` and below it (inactive ones included).
    static void setDurationInChildren(Object& root, float seconds);

    void play();
    void stop();
    bool playing() const { return playing_; }
    bool emitting() const { return emitting_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // The live particles, for the renderer: index i of each list is one particle.
    std::size_t particleCount() const { return positions_.size(); }
    std::span<const Vec3> positions() const { return positions_; }
    std::span<const Vec3> velocities() const { return velocities_; }
    std::span<const Vec4> colors() const { return colors_; }
    std::span<const float> sizes() const { return sizes_; }
    // Seconds lived out of the lifetime, per particle.
    std::span<const float> ages() const { return ages_; }
    std::span<const float> lifetimes() const { return lifetimes_; }

    // The collisions of this emitter's particles with `other` in the last frame, appended to
    // `out`; returns how many.
    std::size_t collisionEvents(const Object& other,
                                std::vector<ParticleCollisionEvent>& out) const;
    // Every collision of the last frame.
    std::span<const ParticleCollisionEvent> collisionEvents() const { return events_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class ParticleWorld;

    // What a frame's motion needs to know.
    struct Frame {
        Vec3 gravity{0.0f};
        ParticleObstacles* obstacles = nullptr;  // nullptr: nothing to hit
        Vec3 origin{0.0f};                       // the emitter's placement
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        const RigidBody* ownBody = nullptr;  // the body the emitter moves with, if any
    };

    // One frame: the particles in flight move, then the new ones are sent out.
    void step(float dt, Vec3 gravity, ParticleObstacles* obstacles);
    // Sends out the frame's share of the cycle; a particle sent out at a moment of the frame
    // moves for the rest of it.
    void runEmission(float dt, const Frame& frame);
    void emitOne(float remaining, const Frame& frame);
    // Moves particle `index` for `seconds`; false when it died (its lifetime ended or it hit).
    bool advance(std::size_t index, float seconds, const Frame& frame);
    void removeAt(std::size_t index);
    void clearParticles();
    void reserveStorage();
    // Uniform in [0, 1).
    float nextRandom();
    // Tells the behaviours of this object about the objects hit in the last frame.
    void tellCollisions();

    float duration_ = 1.0f;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool cycleStart_ = false;
    std::uint32_t random_ = 0x9E3779B9u;
    std::vector<Vec3> positions_;
    std::vector<Vec3> velocities_;
    std::vector<Vec4> colors_;
    std::vector<float> sizes_;
    std::vector<float> ages_;
    std::vector<float> lifetimes_;
    std::vector<ParticleCollisionEvent> events_;
    std::vector<Object*> hitObjects_;
};

}  // namespace engine
