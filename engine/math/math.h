#pragma once
// Vectors, quaternions and the small numeric helpers the game uses.
// World axes: Y up, forward = +Z, right = +X. Angles are degrees; Euler angles apply Z, then X,
// then Y (so yaw is applied last, as a heading).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Squared distance below which two vectors count as equal (a distance of 1e-5).
inline constexpr float kVectorEpsilonSquared = 9.99999944e-11f;

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) {
    return euler(Vec3{x, y, z});
}
// Euler angles in degrees (each in [0, 360)) such that euler(eulerAngles(q)) == q.
Vec3 eulerAngles(Quat rotation);
// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives the identity).
Quat angleAxis(float degrees, Vec3 axis);

// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to `up` picks another up.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

// Unsigned angle in degrees between two directions (0 when either is zero).
float angleBetween(Vec3 from, Vec3 to);
// Angle in degrees between two rotations.
float angleBetween(Quat from, Quat to);

// Moves `current` towards `target` by at most `maxDelta`, never past it.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Rotates `current` towards `target` by at most `maxDegrees`.
Quat rotateTowards(Quat current, Quat target, float maxDegrees);

// Linear interpolation with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
// Spherical interpolation with t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);

float clamp(float value, float low, float high);
int clamp(int value, int low, int high);
float clamp01(float value);

// True when the squared distance between `a` and `b` is below kVectorEpsilonSquared.
bool approxEqual(Vec3 a, Vec3 b);
// True when two floats differ by less than a relative epsilon (with an absolute floor).
bool approxEqual(float a, float b);

float length(Vec3 v);
Vec3 normalized(Vec3 v);  // zero stays zero
float distance(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);

}  // namespace engine
