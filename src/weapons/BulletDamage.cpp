// The damage a bullet deals to what it struck, by the kind of target: vehicles, networked bots, offline
// enemies and players' hit boxes.

#include <algorithm>

#include "ai/AI.h"
#include "core/Audio.h"
#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/net/network.h"
#include "player/PlayerDamage.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDamage.h"
#include "weapons/Bullet.h"

namespace game {

namespace {

// Both marker helpers write this value to fadeValueC on the local player's health component.
constexpr float kHitMarker = 2;

// Needs a room manager, its player and that player's PlayerDamage; when one is missing, the hit
// goes unmarked and the damage is unaffected.
void MarkRoomHit() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager || !manager->Player()) return;
  if (auto health = manager->Player()->GetComponent<PlayerDamage>()) health->fadeValueC = kHitMarker;
}

void MarkOfflineHit() {
  auto ammo = AmmoDisplay::instance.get();
  if (!ammo) return;
  if (auto health = ammo->GetComponentInParent<SinglePlayerDamage>()) health->fadeValueC = kHitMarker;
}

void GainExperience(int exp) {
  if (auto resources = GameResources::instance.get()) resources->GetExp(static_cast<float>(exp));
}

}  // namespace

// HitVehicle runs before the doDamage test because every copy of the bullet has to play the
// vehicle hit sound. After that only the firing client's copy goes on, and the root object decides
// the route: bot first, then offline enemy, then the general message.
void Bullet::RouteDamage(platform::GameObject& struck, platform::GameObject& root) {
  bool vehicle = HitVehicle(struck, root);
  if (!doDamage) return;
  bool head = struck.name() == "Head";
  if (auto bot = root.GetComponent<MultiplayerAi>()) {
    HitBot(*bot, head);
  } else if (auto enemy = root.GetComponent<AI>()) {
    HitEnemy(*enemy, root, head);
  } else if (!vehicle) {
    // A vehicle is left out here because HitVehicle has already settled its damage, including
    // sparing one of the player's own team.
    struck.SendMessageUpwards(protocol::message::ApplyDamage, static_cast<float>(damage));
  }
}

// Looks for the vehicle's health among the struck object's parents first and then on the root, so
// a part outside that parent chain still counts. The result says whether it was a vehicle, not
// whether it was hurt.
bool Bullet::HitVehicle(platform::GameObject& struck, platform::GameObject& root) {
  auto health = struck.GetComponentInParent<VehicleDamage>();
  if (!health) health = root.GetComponent<VehicleDamage>();
  if (!health) return false;
  std::string ours = room::LocalTeamName(world());
  bool dm = room::IsMode(world(), protocol::mode::DM);
  auto car = health->GetComponent<VehicleBehaviour>();
  auto helicopter = health->GetComponent<HelicopterBehaviour>();
  // In DM every car or helicopter is hostile, even one with the local team's name; in other modes
  // only a differing team name makes it so.
  bool hostile = (car && (dm || car->teamName != ours)) || (helicopter && (dm || helicopter->teamName != ours));
  if (hostile) {
    if (auto audio = Audio::instance.get()) audio->PlaySound(VehicleHitSound, 1, transform().position());
    if (doDamage)
      health->ApplyDamage(static_cast<float>(damage), platform::net::Network::Of(world()).LocalPlayer());
  }
  return true;
}

// A bot without a target turns on the shooter even if it is already dead, since this comes before
// the health test.
void Bullet::HitBot(MultiplayerAi& bot, bool head) {
  if (!bot.objectToAttack) {
    bot.objectToAttack = shooter;
    bot.state = MultiplayerAi::AiStates::Attack;
  }
  int d = head ? aiHeadshotDamage : aiDamage;
  // Health is read before the damage is sent, and the outcome is worked out from that value. With
  // 30 health, a hit of 20 leaves 10 and adds 20 points; a hit of 40 pays the kill reward.
  int before = bot.health;
  if (before <= 0) return;
  auto view = bot.gameObject().transform().root().gameObject().GetComponent<platform::net::NetworkView>();
  if (view) protocol::ApplyDamage.Send(*view, d, platform::net::Network::Of(world()).LocalPlayer());
  auto hud = IngameInterface::instance.get();
  if (before - d > 0) {
    if (hud) hud->AddUpgradePointsQuietly(d);
    MarkRoomHit();
    return;
  }
  if (hud) {
    if (head) hud->headshot = true;
    hud->upgradePoints(hud->upgradePoints() + (head ? bot.killHeadshotMoneyReward : bot.killMoneyReward));
  }
  GainExperience(head ? bot.killHeadshotXpReward : bot.killXpReward);
  MarkRoomHit();
  room::RaiseLocalCounter(world(), protocol::player::Kills);
  // In this mode a bot kill also counts for the room's Team1Score, besides the player's own kills.
  if (room::IsMode(world(), protocol::mode::YouVsBots)) room::RaiseRoomScore(world(), protocol::room::Team1Score);
}

// The offline counterpart of HitBot: damage is applied directly, and the health from before the
// call decides between kill, wound and neither.
void Bullet::HitEnemy(AI& enemy, platform::GameObject& root, bool head) {
  int d = head ? aiHeadshotDamage : aiDamage;
  int before = enemy.health;
  enemy.ApplyDamage(d);
  auto manager = SinglePlayerGameManager::Instance.get();
  // Only the hit that takes the enemy from alive to dead pays the kill; later pellets of that frame do not.
  if (before > 0 && before - d <= 0) {
    if (manager) {
      if (head) manager->headshot = true;
      manager->upgradePoints(manager->upgradePoints() + (head ? enemy.HeadshotReward : enemy.KillReward));
    }
    // The spawner's list holds root objects, so the dead enemy is found by comparing addresses
    // with its root.
    if (auto spawner = AiSpawner::Instance())
      std::erase_if(spawner->aiAlive, [&](const auto& alive) { return alive.get() == &root; });
  } else if (before - d > 0) {
    // Reached only by an enemy that survives: one already at 0 health and hit for 20 gives -20,
    // which matches neither branch, so it neither reacts nor pays.
    enemy.React();
    if (manager) manager->_upgradePoints += d;
  }
  MarkOfflineHit();
}

}  // namespace game
