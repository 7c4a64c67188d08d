/*
 * Pushes the rigidbodies around an object once and then destroys that object. Start schedules
 * Explosion by its name, so the string given to Invoke has to match the message registered in
 * Describe.
 */
#include "weapons/sc_explosion.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

void sc_explosion::Describe(platform::TypeInfo<sc_explosion>& t) {
  t.field("root", &sc_explosion::root)
      .field("radius", &sc_explosion::radius)
      .field("destroy_timer", &sc_explosion::destroy_timer)
      .field("power", &sc_explosion::power)
      .field("exp_power", &sc_explosion::exp_power)
      .message("Explosion", &sc_explosion::Explosion);
}
PLATFORM_COMPONENT(sc_explosion);

void sc_explosion::Start() { Invoke("Explosion", kDelay); }

void sc_explosion::Explosion() {
  platform::vec3 centre = transform().position();
  for (const auto& collider : world().system<platform::PhysicsWorld>().OverlapSphere(centre, std::max(radius, 0.0f))) {
    if (!collider) continue;
    // Measured to the nearest point of the collider's bounds, so a large object close by is pushed
    // by its near side, not its middle.
    float distance = platform::math::Distance(collider->bounds().ClosestPoint(centre), centre);
    // The force falls off linearly: with radius 10 and exp_power 2000, a distance of 2.5 gives
    // 0.75 * 2000 = 1500, and 10 or more gives 0. A radius of 0 or less skips the division and
    // gives 0.
    float force = (radius > 0 ? 1 - std::min(distance / radius, 1.0f) : 0) * exp_power;
    if (auto body = collider->GetComponent<platform::Rigidbody>())
      body->AddExplosionForce(force, centre, radius, kUpwardsModifier);
    // A collider may sit on a child of the object that carries the body, so the direct parent is
    // tried as well, but no higher ancestor.
    if (auto* parent = collider->transform().parent())
      if (auto body = parent->gameObject().GetComponent<platform::Rigidbody>())
        body->AddExplosionForce(force, centre, radius, kUpwardsModifier);
  }
  world().Destroy(gameObject());
}

}  // namespace game
