#pragma once
// An upright capsule moved by collide-and-slide sweeps: it slides along walls, climbs steps up to
// its step offset, will not walk up slopes steeper than its slope limit, and keeps `skinWidth`
// between itself and what it touches.

#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/physics/standing_collider.h"

namespace platform {

class PhysicsScene;

class PhysicsController {
 public:
  PhysicsController(const PhysicsController&) = delete;
  PhysicsController& operator=(const PhysicsController&) = delete;
  ~PhysicsController();

  float slopeLimit = 45;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;

  float height() const { return height_; }
  void SetHeight(float height);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // The capsule's middle, offset from the position in world axes.
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);

  bool enabled() const { return enabled_; }
  // A disabled controller neither moves nor collides.
  void SetEnabled(bool enabled);

  glm::vec3 position() const { return position_; }
  // Places the controller without a sweep.
  void SetPosition(glm::vec3 position);

  // Moves by `motion` as far as the scene allows; `deltaTime` gives the velocity.
  CollisionFlags Move(glm::vec3 motion, float deltaTime);
  CollisionFlags collisionFlags() const { return flags_; }
  bool isGrounded() const { return Has(flags_, CollisionFlags::Below); }
  glm::vec3 velocity() const { return velocity_; }
  // The contacts of the last move, in the order its sweeps met them.
  const std::vector<PhysicsControllerHit>& hits() const { return hits_; }

  // The capsule in the scene: its layer, owner and trigger events are those of any collider.
  PhysicsCollider& collider() const { return *collider_; }

 private:
  friend class PhysicsScene;

  struct Sweep {
    glm::vec3 end{0};
    float travel = 0;
    bool hit = false;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    PhysicsCollider* collider = nullptr;
  };
  // The last depenetration: where it started and ended, the box it searched and what it found there.
  // Started from the same place among the same colliders standing as they stood, it would end where it
  // ended, so a character standing still does not search again every move.
  struct Settled {
    bool valid = false;
    glm::vec3 from{0}, to{0};
    glm::vec3 boundsMin{0}, boundsMax{0};
    StandingColliders around;
  };
  // The last move that only pressed the capsule onto the ground below it: where it started and ended, how
  // far down the ground was, what it touched, and every collider standing in the box the move looked
  // into. Pressed down again as far or farther from there among the same colliders standing as they
  // stood, it would end the same way, so a character standing still does not sweep every move.
  struct Rest {
    bool valid = false;
    glm::vec3 from{0}, to{0};
    float reach = 0;
    float skinWidth = 0;
    CollisionFlags flags = CollisionFlags::None;
    std::vector<PhysicsControllerHit> hits;
    glm::vec3 boundsMin{0}, boundsMax{0};
    StandingColliders around;
  };
  struct Attempt {
    glm::vec3 end{0};
    CollisionFlags flags = CollisionFlags::None;
    std::vector<PhysicsControllerHit> hits;
    bool stepRefused = false;
  };

  PhysicsController(PhysicsScene& scene, glm::vec3 position);

  void UpdateShape();
  void Place(bool teleport);
  float bottomOffset() const { return center_.y - height_ * 0.5f; }
  void Depenetrate();
  // The colliders a depenetration would test in that box, in a fixed order; with the other characters'
  // capsules, which the sweeps meet, when asked.
  void Around(glm::vec3 boundsMin, glm::vec3 boundsMax, bool controllers, StandingColliders& out) const;
  // Ends the move as the last one pressing down from here ended, if it would end the same way.
  bool StaysAtRest(glm::vec3 motion);
  void RememberRest(glm::vec3 start, glm::vec3 from, glm::vec3 motion);
  Attempt Run(glm::vec3 motion, float step);
  glm::vec3 Slide(glm::vec3 from, glm::vec3 motion, Attempt& attempt);
  Sweep SweepCapsule(glm::vec3 from, glm::vec3 delta) const;
  bool Walkable(glm::vec3 normal) const;
  // The normal of the face under a landing contact, rather than of the edge it may have met.
  glm::vec3 SurfaceNormal(const Sweep& landing, glm::vec3 moveDirection) const;
  void Record(Attempt& attempt, const Sweep& sweep, glm::vec3 direction, float length) const;

  PhysicsScene* scene_;
  PhysicsCollider* collider_ = nullptr;
  glm::vec3 position_{0};
  float height_ = 2;
  float radius_ = 0.5f;
  glm::vec3 center_{0};
  bool enabled_ = true;
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0};
  std::vector<PhysicsControllerHit> hits_;
  Settled settled_;
  Rest rest_;
  StandingColliders aroundNow_;  // kept to spare an allocation every move
};

}  // namespace platform
