#pragma once
// Turns the contacts Bullet keeps between steps into enter, stay and exit events.

#include <vector>

#include "platform/physics/physics_types.h"

class btCollisionDispatcher;

namespace platform {

class ContactTracker {
 public:
  void Collect(btCollisionDispatcher& dispatcher, std::vector<PhysicsEvent>& out);
  // A destroyed collider's contacts end without events.
  void Forget(const PhysicsCollider& collider);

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

  std::vector<Touch> touching_;  // sorted by Before
};

}  // namespace platform
