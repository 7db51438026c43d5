/*
 * Simulates one emitter's particles in parallel arrays, where one index names the same particle in
 * all six. step() first advances the particles in flight, then runEmission() sends out new ones
 * through emitOne(), which moves each for the part of the frame left to it. A hit is recorded in
 * events_ and ends its particle. tellCollisions() turns those events into handler calls, so it has
 * to follow step(); the events stay readable until the next step() or until the emitter is
 * disabled.
 */
#include "engine/particles/particle_emitter.h"

#include "engine/particles/particle_obstacles.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

// More cycles than this in one frame (a very short looping duration) wait for the next frame.
constexpr int kMostCyclesPerFrame = 64;

// The odd factor and the xor-shift each map different 32-bit inputs to different outputs, so seeds
// do not repeat before the counter wraps. Only the wrap itself gives 0.
std::uint32_t nextSeed() {
    static std::atomic<std::uint32_t> emitters{0};
    // Distinct, well-mixed, never zero (xorshift stays at zero).
    std::uint32_t seed = (emitters.fetch_add(1) + 1) * 0x9E3779B9u;
    seed ^= seed >> 16;
    return seed == 0 ? 1u : seed;
}

}  // namespace

ParticleEmitter::ParticleEmitter() : random_(nextSeed()) {}
ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::setDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        throw std::invalid_argument(
            fmt::format("particle emitter on '{}': duration {} is not a finite value of 0 or more",
                        object().name(), seconds));
    }
    duration_ = seconds;
}

void ParticleEmitter::setDurationInChildren(Object& root, float seconds) {
    // The check depends on the value alone, so a bad one throws at the first emitter, before any
    // duration has changed.
    for (ParticleEmitter* emitter : root.getComponentsInChildren<ParticleEmitter>(true))
        emitter->setDuration(seconds);
}

void ParticleEmitter::play() {
    reserveStorage();
    playing_ = true;
    emitting_ = true;
    cycleStart_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
}

void ParticleEmitter::stop() {
    playing_ = false;
    emitting_ = false;
}

std::size_t ParticleEmitter::collisionEvents(const Object& other,
                                             std::vector<ParticleCollisionEvent>& out) const {
    std::size_t found = 0;
    for (const ParticleCollisionEvent& event : events_) {
        if (event.object == &other) {
            out.push_back(event);
            ++found;
        }
    }
    return found;
}

void ParticleEmitter::awake() {
    // Called for its effect: it has the scene's ParticleWorld made, which is what steps this
    // emitter.
    ParticleWorld::of(scene());
    reserveStorage();
}

void ParticleEmitter::onEnable() {
    if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
    stop();
    clearParticles();
}

void ParticleEmitter::reserveStorage() {
    const auto capacity = static_cast<std::size_t>(std::max(maxParticles, 0));
    positions_.reserve(capacity);
    velocities_.reserve(capacity);
    colors_.reserve(capacity);
    sizes_.reserve(capacity);
    ages_.reserve(capacity);
    lifetimes_.reserve(capacity);
}

void ParticleEmitter::clearParticles() {
    positions_.clear();
    velocities_.clear();
    colors_.clear();
    sizes_.clear();
    ages_.clear();
    lifetimes_.clear();
    events_.clear();
}

float ParticleEmitter::nextRandom() {
    // xorshift32: cheap and good enough for spreading particles.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding never reaches 1.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::step(float dt, Vec3 gravity, ParticleObstacles* obstacles) {
    events_.clear();
    const Transform& t = transform();
    // The placement is read once per step, so all particles sent out in a frame start from the
    // same pose.
    const Frame frame{gravity * gravityModifier, collides ? obstacles : nullptr, t.position(),
                      t.rotation(), collides ? RigidBody::movingWith(t) : nullptr};
    for (std::size_t i = 0; i < positions_.size();) {
        if (advance(i, dt, frame)) {
            ++i;
        } else {
            removeAt(i);  // the last particle moves here and is advanced next
        }
    }
    if (emitting_) runEmission(dt, frame);
    if (playing_ && !emitting_ && positions_.empty()) playing_ = false;
}

void ParticleEmitter::runEmission(float dt, const Frame& frame) {
    float cycleTime = time_;
    float spent = 0.0f;  // of the frame, before the part of the cycle under way
    // Each pass handles one cycle's part of the frame. Looping with duration 1, time_ 0.875, dt
    // 0.25, rate 16 and no carry, the first pass covers 0.875 to 1 and sends two particles with
    // 0.1875 and 0.125 seconds left to move; the second covers 0 to 0.125 and sends two with
    // 0.0625 and 0 left.
    for (int cycles = 0; emitting_; ++cycles) {
        const float frameEnd = cycleTime + (dt - spent);
        const float end = std::min(frameEnd, duration_);
        const auto remainingAt = [&](float moment) { return dt - spent - (moment - cycleTime); };
        for (const ParticleBurst& burst : bursts) {
            // The window includes its start but not its end, so a burst on a frame boundary fires
            // once, in the later frame. The second test serves the start of a cycle, where a zero
            // duration leaves the window empty.
            const bool due = (burst.time >= cycleTime && burst.time < end) ||
                             (cycleStart_ && burst.time <= cycleTime);
            if (!due) continue;
            const float remaining = remainingAt(std::max(burst.time, cycleTime));
            for (int i = 0; i < burst.count; ++i)
                emitOne(remaining, frame);
        }
        rateCarry_ += std::max(rateOverTime, 0.0f) * (end - cycleTime);
        // Whole particles go out and the fraction waits: at rate 6 and frames of 0.25 seconds, 1.5
        // sends one and keeps 0.5, and the next frame's 2.0 sends two.
        const int count = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const float moment =
                cycleTime + (end - cycleTime) * (static_cast<float>(i + 1) / count);
            emitOne(remainingAt(moment), frame);
        }
        cycleStart_ = false;
        if (frameEnd < duration_) {
            time_ = frameEnd;
            return;
        }
        // The cycle is over within this frame.
        spent += duration_ - cycleTime;
        if (!looping) {
            emitting_ = false;
            time_ = duration_;
            return;
        }
        cycleTime = 0.0f;
        time_ = 0.0f;
        cycleStart_ = true;
        // A zero duration would never use up the frame, so it gets one pass per frame; cycleStart_
        // stays set and its bursts fire again in the next.
        if (duration_ <= 0.0f || cycles + 1 >= kMostCyclesPerFrame) return;
    }
}

void ParticleEmitter::emitOne(float remaining, const Frame& frame) {
    if (positions_.size() >= static_cast<std::size_t>(std::max(maxParticles, 0))) return;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    // Uniform over the cone's cap of directions around +Z.
    const float cosLimit = std::cos(glm::radians(clamp(coneAngle, 0.0f, 180.0f)));
    // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine and not the
    // angle avoids crowding around the axis.
    const float cosTheta = 1.0f - nextRandom() * (1.0f - cosLimit);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = kTwoPi * nextRandom();
    const Vec3 direction{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // Uniform over the starting disc.
    const float radius = coneRadius * std::sqrt(nextRandom());
    const float angle = kTwoPi * nextRandom();
    const Vec3 offset{radius * std::cos(angle), radius * std::sin(angle), 0.0f};
    const Vec3 start = frame.origin + frame.rotation * offset;
    const Vec3 velocity = frame.rotation * direction * startSpeed;
    ShapeGrid::Hit inside;
    // A particle that starts inside a collider is recorded as a hit but never enters the arrays.
    // With no surface crossing to take a normal from, the reverse of its direction is used.
    if (frame.obstacles && frame.obstacles->enclosing(start, -(frame.rotation * direction),
                                                      collidesWith, frame.ownBody, inside)) {
        RigidBody* body = inside.collider->attachedRigidbody();
        events_.push_back({start, inside.shape.normal, velocity, inside.collider,
                           body ? &body->object() : &inside.collider->object()});
        return;
    }
    positions_.push_back(start);
    velocities_.push_back(velocity);
    colors_.push_back(startColor);
    sizes_.push_back(startSize);
    ages_.push_back(0.0f);
    lifetimes_.push_back(startLifetime);
    if (!advance(positions_.size() - 1, remaining, frame)) removeAt(positions_.size() - 1);
}

bool ParticleEmitter::advance(std::size_t index, float seconds, const Frame& frame) {
    float& age = ages_[index];
    const float left = lifetimes_[index] - age;
    if (left <= 0.0f) return false;
    // Capped so that a particle cannot move, or hit anything, past its lifetime: with 0.1 seconds
    // left in a 0.25 second frame it travels for 0.1.
    const float travel = std::min(seconds, left);
    Vec3& velocity = velocities_[index];
    velocity += frame.gravity * travel;
    const Vec3 from = positions_[index];
    const Vec3 to = from + velocity * travel;
    age += travel;
    if (frame.obstacles) {
        const float length = glm::distance(from, to);
        ShapeGrid::Hit hit;
        // A zero length would divide by zero below; a particle sent out at the very end of the
        // frame has one.
        if (length > 0.0f &&
            frame.obstacles->sweep({from, (to - from) / length, length}, collidesWith, hit)) {
            RigidBody* body = hit.collider->attachedRigidbody();
            events_.push_back({from + (to - from) * (hit.shape.distance / length), hit.shape.normal,
                               velocity, hit.collider,
                               body ? &body->object() : &hit.collider->object()});
            return false;
        }
    }
    positions_[index] = to;
    return age < lifetimes_[index];
}

void ParticleEmitter::removeAt(std::size_t index) {
    // Order is not kept: removing index 0 of three puts particle 2 there. All six lists must
    // shrink together, or an index would no longer name one particle.
    const auto swapOut = [index](auto& list) {
        list[index] = list.back();
        list.pop_back();
    };
    swapOut(positions_);
    swapOut(velocities_);
    swapOut(colors_);
    swapOut(sizes_);
    swapOut(ages_);
    swapOut(lifetimes_);
}

void ParticleEmitter::tellCollisions() {
    if (events_.empty()) return;
    // Collected before any handler runs: a handler may disable this emitter, which clears events_
    // but leaves hitObjects_ alone, so the loop below can go on.
    hitObjects_.clear();
    for (const ParticleCollisionEvent& event : events_) {
        if (std::find(hitObjects_.begin(), hitObjects_.end(), event.object) == hitObjects_.end()) {
            hitObjects_.push_back(event.object);
        }
    }
    Object& own = object();
    for (Object* hit : hitObjects_)
        own.notifyParticleCollision(*hit);
}

}  // namespace engine
