#pragma once
// An explosion: in its first frame it damages what lies within its radius, falling off linearly from the
// centre, and pushes every physics body there; then it shows its effect and goes. A projectile's blast harms
// only on the thrower's own client (bots, offline enemies and opposing players, never vehicles); the copies
// on other clients only push and show. A blast that content places itself harms players instead.

#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace platform {
class Collider;
}

namespace game {

class AI;
class MultiplayerAi;

class ExplosionDamage : public platform::Behaviour {
 public:
  static constexpr float kUpwardsModifier = 3;
  static constexpr float kEffectSeconds = 0.5f;

  float explosionRadius = 5;
  float explosionPower = 10;  // force on physics bodies
  float explosionDamage = 100;  // at the centre
  float explosionTimeout = 2;   // seconds after the blast at which the object goes
  platform::Ref<platform::GameObject> player1;
  bool isRemote = true;    // false: this client threw it and routes the damage
  bool fromZombie = true;  // cleared by every projectile; still set on blasts content places

  static void Describe(platform::TypeInfo<ExplosionDamage>& t);
  void Start() override;

  // The damage at the collider's nearest bounds point.
  float DamageAt(const platform::Collider& collider) const;

 private:
  platform::Routine Explode();
  void ThrowersDamage(platform::Collider& collider, platform::GameObject& root, float damage);
  void DamageBot(MultiplayerAi& bot, platform::GameObject& root, int d);
  void DamageEnemy(AI& enemy, int d);
  void DamageOtherPlayer(platform::Collider& collider, platform::GameObject& root, float damage);
  // A content-placed blast hurts each player once, on that player's own client.
  void DamagePlayers(const std::vector<platform::Ref<platform::Collider>>& colliders);
  void Push(const std::vector<platform::Ref<platform::Collider>>& colliders);
};

}  // namespace game
