#pragma once
// Turns the contacts Bullet keeps between steps into enter, stay and exit events.

#include <vector>

#include "platform/physics/physics_types.h"

class btCollisionAlgorithm;
class btCollisionDispatcher;
struct btBroadphasePair;
struct btBroadphaseProxy;
struct btDispatcherInfo;

namespace platform {

class ContactTracker {
 public:
  void Collect(btCollisionDispatcher& dispatcher, std::vector<PhysicsEvent>& out);
  // A destroyed collider's contacts end without events.
  void Forget(const PhysicsCollider& collider);

  // Bullet's test of a pair of colliders whose bounds meet, save that a collider wholly inside a trigger box
  // keeps the touch it has: the depth search of a shape deep in a box would only find it again, at a cost,
  // every step.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

 private:
  struct Touch {
    int idA = 0;
    int idB = 0;
    bool trigger = false;
    PhysicsCollider* a = nullptr;
    PhysicsCollider* b = nullptr;
    glm::vec3 point{0};
    glm::vec3 normal{0};
  };
  static bool Before(const Touch& x, const Touch& y);
  // Whether a trigger box holds the other's bounds wholly.
  static bool Holds(const PhysicsCollider& trigger, const btBroadphaseProxy& other);
  static bool Touching(btCollisionAlgorithm& algorithm);

  std::vector<Touch> touching_;  // sorted by Before
  std::vector<Touch> now_;  // the step's touches as they are gathered, kept to spare allocations every step
};

}  // namespace platform
