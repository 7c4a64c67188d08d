/*
 * Flies a bullet in a straight line and casts a ray along each frame's path, so a fast one does
 * not jump over a thin collider. Start sets the origin, velocity and lifetime; Update advances the
 * bullet and hands a strike to OnHit. OnHit shows the impact, ends the bullet and then decides who
 * is harmed: HitPlayerCharacter handles networked characters and says whether to go on, and
 * RouteDamage takes whatever is not tagged Player. Once hasHit is set, Update does nothing more.
 */
#include "weapons/Bullet.h"

#include "core/Audio.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"
#include "player/PlayerDamage.h"
#include "player/SpawnProtection.h"
#include "singleplayer/SinglePlayerDamage.h"

namespace game {

namespace {

constexpr float kBotBulletDamage = 10;

bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }

}  // namespace

void Bullet::Describe(platform::TypeInfo<Bullet>& t) {
  t.field("shooter", &Bullet::shooter)
      .field("firedByAi", &Bullet::firedByAi)
      .field("damageIfFiredByAI", &Bullet::damageIfFiredByAI)
      .field("aiHeadshotDamage", &Bullet::aiHeadshotDamage)
      .field("aiDamage", &Bullet::aiDamage)
      .field("speed", &Bullet::speed)
      .field("life", &Bullet::life)
      .field("range", &Bullet::range)
      .field("damage", &Bullet::damage)
      .field("impactForce", &Bullet::impactForce)
      .field("impactHoles", &Bullet::impactHoles)
      .field("doDamage", &Bullet::doDamage)
      .field("impactObjects", &Bullet::impactObjects)
      .field("HitSound", &Bullet::HitSound)
      .field("VehicleHitSound", &Bullet::VehicleHitSound);
}
PLATFORM_COMPONENT(Bullet);

void Bullet::Start() {
  newPos = oldPos = origin_ = transform().position();
  velocity = transform().forward() * static_cast<float>(speed);
  world().Destroy(gameObject(), life);
}

void Bullet::Update() {
  if (hasHit) return;
  platform::vec3 before = transform().position();
  newPos += velocity * world().time().deltaTime();
  // A strike with a reach ends there, whatever the frame time carried it past.
  bool spent = range > 0 && platform::math::Distance(origin_, newPos) >= range;
  // With a range of 2 and a first step of 3, the path is cut back to 2 and the bullet goes after
  // this frame's cast. A range of 0 sets no limit.
  if (spent) newPos = origin_ + platform::math::Normalize(velocity) * range;
  float distance = platform::math::Distance(oldPos, newPos);
  // A frame without movement has no direction to cast in, and the division would be by zero.
  if (distance > 0) {
    auto hit = world().system<platform::PhysicsWorld>().Raycast(oldPos, (newPos - oldPos) / distance, distance);
    if (hit && !OnHit(*hit)) return;
  }
  // The next cast starts where this frame's move starts, so consecutive paths overlap.
  oldPos = before;
  transform().SetPosition(newPos);
  if (spent) world().Destroy(gameObject());
}

bool Bullet::OnHit(const platform::RaycastHit& hit) {
  // A kill deep in the routing (a networked bot, the offline player, a wrecked vehicle) must not take the
  // struck objects away from under the rest of it; they go when the hit is done.
  platform::World::KeepWhole kept(world(), {&gameObject(), &hit.collider->gameObject(), &hit.transform->gameObject()});
  // Update places the bullet at newPos when this returns true, so it comes to rest at the point
  // struck rather than at the end of its step.
  newPos = hit.point;
  hasHit = true;
  platform::GameObject& struck = hit.transform->gameObject();
  platform::GameObject& root = hit.root->gameObject();
  if (hit.rigidbody)
    hit.rigidbody->AddForce(transform().forward() * static_cast<float>(impactForce), platform::ForceMode::Impulse);
  if (impactHoles) ShowImpact(hit, struck);
  world().Destroy(gameObject());

  // A shield stops only the damage; the push, the impact effect and the bullet's end have already
  // happened.
  if (struck.CompareTag("Shield")) return false;
  if (hit.collider->GetComponentInParent<PlayerNetworkController>() && !HitPlayerCharacter(hit, root)) return false;
  if (!struck.CompareTag("Player")) RouteDamage(struck, root);
  // Outside a room no network controller deals with the player's health, so the offline player is
  // hurt here, by the AI amount whoever fired.
  if (struck.CompareTag("Player") && root.CompareTag("Player") && !InRoom(world()))
    if (auto player = root.GetComponent<SinglePlayerDamage>()) player->DoDamage(damageIfFiredByAI);
  if (auto barrier = hit.collider->GetComponent<SpawnProtection>()) barrier->GetHit();
  return true;
}

void Bullet::ShowImpact(const platform::RaycastHit& hit, const platform::GameObject& struck) {
  platform::quat rotation = platform::math::FromToRotation(platform::axis::up, hit.normal);
  // Effects are matched by name to the struck object's tag, and the rotation turns their up axis
  // along the surface normal. A tag with no matching effect shows nothing.
  for (const auto& effect : impactObjects)
    if (effect && effect->name() == struck.tag()) world().Instantiate(*effect, hit.point, rotation);
}

bool Bullet::HitPlayerCharacter(const platform::RaycastHit& hit, platform::GameObject& root) {
  auto manager = RoomMultiplayerMenu::instance.get();
  bool localPlayer = manager && manager->Player().get() == &root;
  if (hit.collider->CompareTag("Capsule") && firedByAi) {
    // Every client replays a bot's burst; only the struck player's own client applies the hit, once.
    if (localPlayer)
      if (auto health = root.GetComponent<PlayerDamage>()) {
        // The bots' point is raised before the damage is applied, while the old health can still
        // be read. At 10 health a hit of 10 leaves 0 and scores, at 11 it leaves 1 and does not,
        // and a player already at 0 is not scored again.
        if (room::IsMode(world(), protocol::mode::YouVsBots) && health->currentHp > 0 &&
            health->currentHp - kBotBulletDamage <= 0)
          room::RaiseRoomScore(world(), protocol::room::Team2Score);
        health->ICEDoDamage(kBotBulletDamage);
      }
  } else if (localPlayer && !firedByAi) {
    // A bullet not fired by a bot does nothing to this client's own character: no hit sound, and
    // OnHit stops before any damage.
    return false;
  }
  if (auto audio = Audio::instance.get()) audio->PlaySound(HitSound, 1, hit.point);
  // In these two modes OnHit ends after the sound, so a character takes nothing from the damage
  // steps that follow.
  return !room::IsMode(world(), protocol::mode::Survival) && !room::IsMode(world(), protocol::mode::YouVsBots);
}

}  // namespace game
