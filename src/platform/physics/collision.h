#pragma once
// What physics hands to components: contacts, controller hits and query hits.

#include "platform/math.h"
#include "platform/physics/physics_types.h"
#include "platform/ref.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterController;
class Transform;

struct ContactPoint {
  vec3 point{0};
  vec3 normal{0};  // away from the other collider
};

// A contact that began in this step, as one of its two colliders sees it.
struct Collision {
  Ref<Collider> collider;    // the other collider
  Ref<Rigidbody> rigidbody;  // the other collider's body, if it has one
  ContactPoint contact;      // the first point of contact
};

// One surface a character controller's move touched.
struct ControllerColliderHit {
  Ref<CharacterController> controller;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  vec3 point{0};
  vec3 normal{0};
  vec3 moveDirection{0};
  float moveLength = 0;
};

struct RaycastHit {
  vec3 point{0};
  vec3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider moves with, if any
  Ref<Transform> transform;  // the body's object when there is a body, else the collider's
  Ref<Transform> root;       // the topmost ancestor of the collider's object
};

}  // namespace platform
