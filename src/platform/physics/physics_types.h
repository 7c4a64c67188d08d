#pragma once
// Values shared by the physics scene, its colliders, bodies, queries and character controllers.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class PhysicsCollider;
class PhysicsBody;

// Colliders sit on one of 32 layers; queries take a mask of the layers they see.
using LayerMask = std::uint32_t;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr LayerMask kDefaultQueryMask = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << (layer & 31); }

// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
};

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(glm::vec3 p) const;
  glm::vec3 ClosestPoint(glm::vec3 p) const;  // p itself when inside
  bool Intersects(const Bounds& other) const;
  void Encapsulate(glm::vec3 p);
};

// One hit of a ray, sweep or line: where, the surface normal there, how far along the query, and what.
struct PhysicsHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  PhysicsCollider* collider = nullptr;
};

enum class ForceMode { Force, Impulse };
enum class RigidbodyConstraints { None, FreezeRotation, FreezeAll };

// Where a character controller's move was blocked.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool Has(CollisionFlags flags, CollisionFlags bit) {
  return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(bit)) != 0;
}

// One contact of a character controller's move: the surface touched and the sweep that touched it.
struct PhysicsControllerHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  glm::vec3 moveDirection{0};
  float moveLength = 0;
  PhysicsCollider* collider = nullptr;
  PhysicsBody* body = nullptr;
};

// Contacts and trigger overlaps that began, went on or ended in one step.
enum class PhysicsEventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsEvent {
  PhysicsEventKind kind = PhysicsEventKind::TriggerEnter;
  PhysicsCollider* a = nullptr;
  PhysicsCollider* b = nullptr;
  // Collision enter only: the first contact point and its normal, pointing from b towards a.
  glm::vec3 point{0};
  glm::vec3 normal{0};
};

}  // namespace platform
