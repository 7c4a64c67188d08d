/*
 * Carries out one explosion, from finding the colliders in reach to stopping the effect. Start
 * schedules the object's removal and launches the Explode routine, which gathers the colliders
 * once and hands the same list to the damage step and then to the push. The two flags choose the
 * damage step: the thrower's client works collider by collider, while a blast placed by content
 * first reduces the list to one entry per root object. Both take their strength from DamageAt.
 */
#include "weapons/ExplosionDamage.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "account/Authentication.h"
#include "ai/AI.h"
#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "platform/world.h"
#include "player/PlayerDamage.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game {

namespace {

bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }

// Null when there is no room manager or it has no player; callers only compare the result with a
// root object, so null simply matches nothing.
platform::GameObject* LocalPlayerObject() {
  auto manager = RoomMultiplayerMenu::instance.get();
  return manager ? manager->Player().get() : nullptr;
}

}  // namespace

void ExplosionDamage::Describe(platform::TypeInfo<ExplosionDamage>& t) {
  t.field("explosionRadius", &ExplosionDamage::explosionRadius)
      .field("explosionPower", &ExplosionDamage::explosionPower)
      .field("explosionDamage", &ExplosionDamage::explosionDamage)
      .field("explosionTimeout", &ExplosionDamage::explosionTimeout)
      .field("player1", &ExplosionDamage::player1)
      .field("isRemote", &ExplosionDamage::isRemote)
      .field("fromZombie", &ExplosionDamage::fromZombie);
}
PLATFORM_COMPONENT(ExplosionDamage);

void ExplosionDamage::Start() {
  world().Destroy(gameObject(), explosionTimeout);
  StartRoutine(Explode());
}

// With radius 5 and damage 100, a nearest point 2 metres away gives 100 * (1 - 0.4) = 60. The
// ratio is capped at 1, so a point beyond the radius gives 0 and not negative damage, and a radius
// of 0 gives 0 without dividing.
float ExplosionDamage::DamageAt(const platform::Collider& collider) const {
  platform::vec3 centre = transform().position();
  float distance = platform::math::Distance(collider.bounds().ClosestPoint(centre), centre);
  float falloff = explosionRadius > 0 ? 1 - std::min(distance / explosionRadius, 1.0f) : 0;
  return explosionDamage * falloff;
}

platform::Routine ExplosionDamage::Explode() {
  // A negative radius is raised to 0 before the query.
  auto colliders =
      world().system<platform::PhysicsWorld>().OverlapSphere(transform().position(), std::max(explosionRadius, 0.0f));
  {
    // Every collider in reach feels the blast, also those of a bot or player that an earlier one killed.
    std::vector<platform::GameObject*> struck;
    for (const auto& collider : colliders)
      if (collider) struck.push_back(&collider->gameObject());
    // Held until the end of this block, so it covers both the damage and the push, and is released
    // before the routine waits.
    platform::World::KeepWhole kept(world(), struck);
    // A remote copy of a thrown projectile has isRemote set and fromZombie cleared, so it matches
    // neither branch and goes straight to the push.
    if (!isRemote) {
      for (const auto& collider : colliders)
        if (collider) ThrowersDamage(*collider, collider->transform().root().gameObject(), DamageAt(*collider));
    } else if (fromZombie) {
      DamagePlayers(colliders);
    }
    Push(colliders);
  }
  if (auto effect = GetComponent<platform::ParticleSystem>()) {
    effect->Play();
    co_await platform::WaitForSeconds(kEffectSeconds);
    // Tested again because the effect may have been destroyed during the wait.
    if (effect) effect->Stop();
  }
}

// Called once per collider, so a target with several colliders in reach is damaged by each. The
// root decides the kind of target, and one that matches none, such as the thrower's own player,
// takes nothing. Bots and enemies get whole numbers, rounded down (59.9 becomes 59), while other
// players get the fraction too.
void ExplosionDamage::ThrowersDamage(platform::Collider& collider, platform::GameObject& root, float damage) {
  int d = static_cast<int>(damage);
  if (auto bot = root.GetComponent<MultiplayerAi>()) return DamageBot(*bot, root, d);
  if (auto enemy = root.GetComponent<AI>()) return DamageEnemy(*enemy, d);
  if (&root != LocalPlayerObject() && root.GetComponent<PlayerNetworkController>())
    DamageOtherPlayer(collider, root, damage);
}

void ExplosionDamage::DamageBot(MultiplayerAi& bot, platform::GameObject& root, int d) {
  // Every collider of a bot in range hurts it, but only the hit that takes it from alive to dead pays the kill.
  int before = bot.health;
  // A bot already dead gets no further damage message and pays nothing.
  if (before <= 0) return;
  if (auto view = root.GetComponent<platform::net::NetworkView>())
    protocol::ApplyDamage.Send(*view, d, platform::net::Network::Of(world()).LocalPlayer());
  auto hud = IngameInterface::instance.get();
  // The result is predicted from the health read above: 50 health and 30 damage leaves 20, so the
  // 30 is added as points; 60 damage goes on to the kill rewards.
  if (before - d > 0) {
    if (hud) hud->AddUpgradePointsQuietly(d);
    return;
  }
  if (hud) hud->upgradePoints(hud->upgradePoints() + bot.killMoneyReward);
  if (auto resources = GameResources::instance.get()) resources->GetExp(static_cast<float>(bot.killXpReward));
  // The account's own kill total is raised only when an account is loaded; the room counter below
  // is raised either way.
  if (auto accounts = Authentication::instance.get(); accounts && accounts->MyAccount)
    accounts->MyAccount->kills(accounts->MyAccount->kills() + 1);
  room::RaiseLocalCounter(world(), protocol::player::Kills);
}

// Damage is applied before the manager is looked up, so an enemy is hurt even where there is no
// manager to receive points.
void ExplosionDamage::DamageEnemy(AI& enemy, int d) {
  int before = enemy.health;
  enemy.ApplyDamage(d);
  auto manager = SinglePlayerGameManager::Instance.get();
  if (!manager) return;
  if (before > 0 && before - d <= 0) manager->upgradePoints(manager->upgradePoints() + enemy.KillReward);
  else if (before - d > 0) manager->_upgradePoints += d;
}

// Relies on ThrowersDamage having found a PlayerNetworkController on the root, which is used here
// without a test.
void ExplosionDamage::DamageOtherPlayer(platform::Collider& collider, platform::GameObject& root, float damage) {
  auto view = root.GetComponent<platform::net::NetworkView>();
  // In DM team names do not matter, except for an object whose network view belongs to this
  // client, which still goes through the team test.
  bool everyoneIsAFoe = room::IsMode(world(), protocol::mode::DM) && !(view && view->isMine());
  if (!everyoneIsAFoe && root.GetComponent<PlayerNetworkController>()->playerTeam == room::LocalTeamName(world()))
    return;
  collider.gameObject().SendMessageUpwards(protocol::message::ApplyDamage, damage);
}

void ExplosionDamage::DamagePlayers(const std::vector<platform::Ref<platform::Collider>>& colliders) {
  // Every client creates such a blast, so each player takes it on their own client only, once, at the
  // strength their nearest collider felt.
  std::vector<std::pair<platform::Ref<platform::GameObject>, int>> struck;
  for (const auto& collider : colliders) {
    if (!collider) continue;
    platform::GameObject& root = collider->transform().root().gameObject();
    int d = static_cast<int>(DamageAt(*collider));
    // One entry is kept per root object: colliders that felt 35 and 60 leave a single hit of 60,
    // not 95.
    auto seen = std::find_if(struck.begin(), struck.end(), [&](const auto& s) { return s.first.get() == &root; });
    if (seen == struck.end()) struck.emplace_back(root, d);
    else seen->second = std::max(seen->second, d);
  }
  bool inRoom = InRoom(world());
  for (const auto& [root, d] : struck) {
    // Damage to an earlier entry can have removed this object, so the reference is tested again.
    if (!root) continue;
    // The offline player carries a room health too, which has no room to reach, so the room decides which.
    if (inRoom) {
      // Other players' copies are passed over here; their own clients deal with them.
      if (auto health = root->GetComponent<PlayerDamage>(); health && root.get() == LocalPlayerObject())
        health->ICEDoDamage(static_cast<float>(d));
    } else if (auto offline = root->GetComponent<SinglePlayerDamage>()) {
      offline->DoDamage(d);
    }
  }
}

// Colliders without a rigid body are skipped. The strength comes from explosionPower and the
// radius, independent of the damage dealt.
void ExplosionDamage::Push(const std::vector<platform::Ref<platform::Collider>>& colliders) {
  platform::vec3 centre = transform().position();
  for (const auto& collider : colliders)
    if (collider)
      if (auto body = collider->attachedRigidbody())
        body->AddExplosionForce(explosionPower, centre, explosionRadius, kUpwardsModifier);
}

}  // namespace game
