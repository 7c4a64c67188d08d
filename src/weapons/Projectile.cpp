/*
 * Carries a projectile from launch to burst. Start sets the fuse, FixedUpdate pushes or turns the
 * body, and a contact may cut the flight short; fuse and contact both end in Kill. Kill puts the
 * explosion into the world, hands it isRemote, lets go of the children and leaves the removal to
 * Remove, which chooses between a local and a networked one.
 */
#include "weapons/Projectile.h"

#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "weapons/ExplosionDamage.h"

namespace game {

void Projectile::Describe(platform::TypeInfo<Projectile>& t) {
  t.field("explosion", &Projectile::explosion)
      .field("destroyDelay", &Projectile::destroyDelay)
      .field("timeOut", &Projectile::timeOut)
      .field("objectsToDestroy", &Projectile::objectsToDestroy)
      .field("isRemote", &Projectile::isRemote)
      .field("ApplyProjectileForceOnStart", &Projectile::ApplyProjectileForceOnStart)
      .message("Kill", &Projectile::Kill);
}
PLATFORM_COMPONENT(Projectile);

void Projectile::Start() { Invoke("Kill", destroyDelay > 0 ? destroyDelay : timeOut); }

void Projectile::FixedUpdate() {
  auto body = GetComponent<platform::Rigidbody>();
  if (ApplyProjectileForceOnStart) {
    if (body) body->AddForce(transform().forward() * kRocketPush, platform::ForceMode::Impulse);
  } else if (body && platform::math::Magnitude(body->velocity()) > 0) {
    // A body at rest has no direction to look along, hence the speed test before this.
    transform().SetRotation(platform::math::LookRotation(body->velocity()));
  }
}

void Projectile::OnCollisionEnter(const platform::Collision& collision) {
  contact = collision.contact;
  // Kept for Kill, which may run later from the fuse: the explosion then takes the tilt of the
  // last surface touched, or none when nothing was.
  rotation = platform::math::FromToRotation(platform::axis::up, contact.normal);
  if (destroyDelay <= 0) Kill();
}

void Projectile::Kill() {
  if (explosion) {
    auto& blast = world().Instantiate(*explosion, transform().position(), rotation);
    if (auto damage = blast.GetComponent<ExplosionDamage>()) {
      damage->isRemote = isRemote;
      damage->fromZombie = false;
    }
  }
  // Comes before the children are detached, as the search goes through them.
  if (auto trail = GetComponentInChildren<platform::ParticleSystem>()) trail->Stop();
  // Trails and smoke stay in the world where the projectile burst.
  while (transform().childCount() > 0) transform().GetChild(0).SetParent(nullptr);
  Remove();
  for (const auto& object : objectsToDestroy)
    if (object) world().Destroy(*object);
}

void Projectile::Remove() {
  auto view = GetComponent<platform::net::NetworkView>();
  bool observed = false;
  if (view)
    for (const auto& component : gameObject().components())
      observed = observed || dynamic_cast<platform::net::StreamObserver*>(component.get());
  // Without a NetworkView, or with no StreamObserver beside it, this copy is simply destroyed
  // locally.
  if (!observed) return world().Destroy(gameObject());
  // A copy owned elsewhere stays until its owner's removal arrives.
  if (view->isMine()) platform::net::Network::Of(world()).Destroy(gameObject());
}

}  // namespace game
