#pragma once
// A thrown or launched grenade or rocket: a physics body that keeps its nose along its flight and, on contact
// or when its fuse runs out, turns into its explosion. Only the thrower's own copy carries a harmful blast.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics/collision.h"

namespace game {

class Projectile : public platform::Behaviour {
 public:
  static constexpr float kRocketPush = 5;  // impulse along the nose in every physics step

  platform::Ref<platform::Template> explosion;  // carries an ExplosionDamage
  float destroyDelay = 0;                       // above 0: the fuse, and contacts do not explode it
  float timeOut = 3;                            // the fuse otherwise; the first contact comes earlier
  std::vector<platform::Ref<platform::GameObject>> objectsToDestroy;  // removed with the projectile
  platform::ContactPoint contact;               // the first point of the last collision
  platform::quat rotation = platform::kIdentity;  // world up turned onto the last contact's normal
  bool isRemote = true;  // false only on the thrower's own copy, which alone harms
  bool ApplyProjectileForceOnStart = false;  // a rocket: pushed forward instead of turned along its velocity

  static void Describe(platform::TypeInfo<Projectile>& t);
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  void Kill();

 private:
  void Remove();
};

}  // namespace game
