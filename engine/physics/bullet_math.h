#pragma once
// Conversions between the engine's glm values and Bullet's. Included by the physics sources
// only; nothing outside engine/physics sees Bullet types.

#include "engine/math/math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::bullet {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBt(Quat rotation, Vec3 position) {
    return btTransform(toBt(rotation), toBt(position));
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::bullet
