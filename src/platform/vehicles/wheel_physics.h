#pragma once
// The physics every wheel of a car or road wheel of a tank shares: a spring and damper along a ray from the
// wheel's mount to the ground, and tyre forces held inside the friction of the ground.

#include "platform/math.h"
#include "platform/physics/collision.h"

namespace platform {

class Rigidbody;
class Transform;

namespace vehicles {

struct Suspension {
  float radius = 0.35f;              // metres
  float suspensionDistance = 0.3f;   // travel, metres
  float spring = 35000;              // newtons per metre of compression
  float damper = 4000;               // newtons per metre per second
};

struct GroundContact {
  bool grounded = false;
  vec3 point{0};
  vec3 normal{0, 1, 0};
  float compression = 0;  // 0 at full extension, 1 at the bump stop
  float load = 0;         // the spring's push, newtons
  Ref<Collider> collider;
};

// Casts from `mount` down the vehicle's `up` and pushes the body up at the mount; colliders under
// `vehicle` are never the ground.
GroundContact Suspend(Rigidbody& body, const Transform& vehicle, vec3 mount, vec3 up, const Suspension& s);

// Only the ground under the wheel, for copies that do not simulate.
GroundContact FindGround(const Transform& vehicle, vec3 mount, vec3 up, const Suspension& s);

struct TyreSlip {
  float forwardSpeed = 0;   // metres per second along the wheel
  float sidewaysSpeed = 0;  // metres per second across it
  bool limited = false;     // the ground could not give all that was asked
};

// Drives the wheel with `drive` newtons along `forward`, resists its rolling with up to `brake` newtons
// (never reversing it), holds it from sliding sideways, all within `grip` times the wheel's load.
// `massShare` is the part of the vehicle's mass on this wheel. A skidding tyre (a track) holds only the
// body's own slide, not the sideways motion the body's turning gives it.
TyreSlip ApplyTyre(Rigidbody& body, const GroundContact& contact, vec3 forward, float drive, float brake, float grip,
                   float massShare, float dt, bool skids = false);

}  // namespace vehicles
}  // namespace platform
