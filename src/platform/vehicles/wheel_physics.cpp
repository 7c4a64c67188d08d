/*
 * Models one wheel as a ray, a spring and a friction limit. Suspend must run first in a step: it
 * finds the ground, pushes the body up and records the load in the contact. ApplyTyre then takes
 * that contact, since the load decides how much force the tyre can pass on. Both apply their
 * forces to the body themselves.
 */
#include "platform/vehicles/wheel_physics.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform::vehicles {

namespace {

// The share of the sideways slide a tyre takes out in one step; all of it would make the wheels fight.
constexpr float kSidewaysStiffness = 0.6f;

}  // namespace

GroundContact FindGround(const Transform& vehicle, vec3 mount, vec3 up, const Suspension& s) {
  GroundContact contact;
  float reach = s.suspensionDistance + s.radius;
  auto& physics = vehicle.gameObject().world().system<PhysicsWorld>();
  // The ray starts inside the vehicle, so its own colliders are filtered out, and triggers are not
  // ground.
  auto hit = physics.Raycast(mount, -up, reach, kAllLayers, TriggerQuery::Ignore,
                             [&](const Collider& c) { return !c.transform().IsChildOf(vehicle); });
  if (!hit) return contact;
  contact.grounded = true;
  contact.point = hit->point;
  contact.normal = hit->normal;
  contact.collider = hit->collider;
  // With a travel of 0.35 and a radius of 0.4 the reach is 0.75; a hit at 0.6 gives 0.15 / 0.35,
  // about 0.43. Without travel it is 1, which also avoids dividing by zero.
  contact.compression = s.suspensionDistance > 0 ? math::Clamp01((reach - hit->distance) / s.suspensionDistance) : 1;
  return contact;
}

GroundContact Suspend(Rigidbody& body, const Transform& vehicle, vec3 mount, vec3 up, const Suspension& s) {
  GroundContact contact = FindGround(vehicle, mount, up, s);
  if (!contact.grounded) return contact;
  // Positive while the mount sinks, so the damper stiffens the push on the way down and weakens it
  // on the rebound.
  float closing = -glm::dot(body.GetPointVelocity(mount), up);
  float push = s.spring * contact.compression * s.suspensionDistance + s.damper * closing;
  // A fast rebound can make the sum negative; the ground cannot pull the body down.
  contact.load = std::max(push, 0.0f);
  body.AddForceAtPosition(up * contact.load, mount);
  return contact;
}

TyreSlip ApplyTyre(Rigidbody& body, const GroundContact& contact, vec3 forward, float drive, float brake, float grip,
                   float massShare, float dt, bool skids) {
  TyreSlip slip;
  if (!contact.grounded || dt <= 0) return slip;
  // Laid into the ground's plane, so drive and grip follow a slope instead of pressing into it.
  vec3 along = math::Normalize(math::ProjectOnPlane(forward, contact.normal));
  vec3 across = math::Normalize(glm::cross(contact.normal, along));
  vec3 v = body.GetPointVelocity(contact.point);
  slip.forwardSpeed = glm::dot(v, along);
  slip.sidewaysSpeed = glm::dot(skids ? body.velocity() : v, across);

  // What it would take to stop the wheel's rolling, or its slide, within this step.
  float stopForward = std::abs(slip.forwardSpeed) * massShare / dt;
  // The brake is capped at the force that stops the wheel in this step, otherwise it would push
  // the vehicle backwards and make it jitter. With a mass share of 1000 and a 0.02 second step,
  // 0.05 metres per second needs just 2500 newtons, even if the brake offers 4000.
  float longitudinal = drive - math::Sign(slip.forwardSpeed) * std::min(brake, stopForward);
  float lateral = -slip.sidewaysSpeed * massShare / dt * kSidewaysStiffness;

  float limit = grip * contact.load;
  float wanted = std::sqrt(longitudinal * longitudinal + lateral * lateral);
  // Drive and sideways force share one limit and shrink together, keeping their direction: 6000
  // and 8000 make 10000, so a limit of 6000 scales them to 3600 and 4800.
  if (wanted > limit) {
    float scale = wanted > 0 ? limit / wanted : 0;
    longitudinal *= scale;
    lateral *= scale;
    slip.limited = true;
  }
  body.AddForceAtPosition(along * longitudinal + across * lateral, contact.point);
  return slip;
}

}  // namespace platform::vehicles
