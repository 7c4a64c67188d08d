/*
 * Copies vectors, rotations and poses between glm and Bullet, and finds the PhysicsCollider that a
 * Bullet object carries in its user pointer.
 */
#pragma once
// Conversions between glm values and Bullet's, for the physics layer's own sources.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class PhysicsCollider;
}

namespace platform::bullet {

// The cast is unchecked: the user pointer must be null or have been stored as a PhysicsCollider*.
inline PhysicsCollider* ColliderOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsCollider*>(object->getUserPointer()) : nullptr;
}
inline PhysicsCollider* ColliderOf(const btBroadphaseProxy* proxy) {
  return proxy ? ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first, Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace platform::bullet
