#pragma once
// A bullet, shotgun pellet or knife strike, whoever fired it. Not a physics body: it moves itself every
// frame and casts the path it travelled, so that fast bullets cannot pass through thin objects. On its first
// hit it stops, shows the impact effect named after the struck object's tag, pushes a struck body and routes
// its damage by the kind of target. Only the firing client's own copy (doDamage) harms vehicles, bots,
// enemies and hit boxes; the copies that replay a shot elsewhere show the impact only.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics/collision.h"

namespace game {

class MultiplayerAi;
class AI;

class Bullet : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> shooter;  // the firing player's root; a struck bot with no target turns on it
  bool firedByAi = false;
  int damageIfFiredByAI = 10;  // to the offline player
  int aiHeadshotDamage = 0;    // to a bot or enemy struck on an object named "Head"
  int aiDamage = 0;            // to a bot or enemy elsewhere
  int speed = 500;
  float life = 3;
  float range = 0;  // metres from where it was fired after which it is spent; 0 for no limit
  int damage = 20;  // to players' hit boxes and to vehicles
  int impactForce = 10;
  bool impactHoles = true;
  bool doDamage = false;  // set by the client whose weapon or vehicle fired
  std::vector<platform::Ref<platform::Template>> impactObjects;  // the one named like the struck tag is shown
  platform::vec3 velocity{0};
  platform::vec3 newPos{0};
  platform::vec3 oldPos{0};
  bool hasHit = false;
  platform::Ref<platform::AudioClip> HitSound;         // where a player character is struck
  platform::Ref<platform::AudioClip> VehicleHitSound;  // at the bullet, when a hostile vehicle is struck

  static void Describe(platform::TypeInfo<Bullet>& t);
  void Start() override;
  void Update() override;

 private:
  // False when the routing stopped early.
  bool OnHit(const platform::RaycastHit& hit);
  void ShowImpact(const platform::RaycastHit& hit, const platform::GameObject& struck);
  // The rules every copy applies to player characters; false when the routing stops there.
  bool HitPlayerCharacter(const platform::RaycastHit& hit, platform::GameObject& root);
  void RouteDamage(platform::GameObject& struck, platform::GameObject& root);
  // Whether the struck object belongs to a vehicle, hostile or not.
  bool HitVehicle(platform::GameObject& struck, platform::GameObject& root);
  void HitBot(MultiplayerAi& bot, bool head);
  void HitEnemy(AI& enemy, platform::GameObject& root, bool head);

  platform::vec3 origin_{0};  // where it was fired from
};

}  // namespace game
