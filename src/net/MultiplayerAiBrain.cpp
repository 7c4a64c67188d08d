// The master's brain of a bot: wandering, choosing and revising its target among the living players of the
// room, the chase with its cry, and the armed bot's aim before a burst.

#include <algorithm>

#include "ai/Facing.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "net/WeaponSync.h"
#include "platform/audio.h"
#include "platform/navigation/navigation_world.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_colliders.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDamage.h"

namespace game {

namespace {

constexpr float kPatrolSampleRange = 1;
// Agents stop at their stopping distance, not inside it: that far beyond it still counts as arrived.
constexpr float kArrival = 0.05f;
constexpr float kFiringRange = 40;
constexpr float kCloseIn = 1;  // the stopping distance of an armed bot that has no clear shot

bool Alive(const platform::Ref<platform::GameObject>& player) { return static_cast<bool>(player); }

platform::Ref<platform::GameObject> LocalCharacter() {
  auto manager = RoomMultiplayerMenu::instance.get();
  return manager ? manager->Player() : nullptr;
}

// Turns `turned` to look at `point`, unless it already does: a turn dirties the bones and colliders below it.
void TurnTowards(platform::Transform& turned, platform::vec3 point) {
  platform::vec3 to = point - turned.position();
  if (platform::math::SqrMagnitude(to) <= 1e-12f) return;
  platform::quat look = platform::math::LookRotation(to);
  if (!FacesAlready(turned.rotation(), look)) turned.SetRotation(look);
}

// The distance from a point that stays put while many targets are measured from it.
float Between(platform::vec3 here, const platform::GameObject& target) {
  return platform::math::Distance(here, target.transform().position());
}

// Whether a ray struck a player or a vehicle.
bool StruckTarget(const std::optional<platform::RaycastHit>& hit) {
  if (!hit || !hit->collider) return false;
  platform::GameObject& root = hit->collider->transform().root().gameObject();
  return root.GetComponent<PlayerDamage>() || root.GetComponent<VehicleDamage>();
}

}  // namespace

int MultiplayerAi::PlayersInRoom() const {
  const platform::net::RoomState* room = platform::net::Network::Of(world()).client().CurrentRoom();
  return room ? static_cast<int>(room->players.size()) : 0;
}

float MultiplayerAi::DistanceTo(const platform::GameObject& target) const {
  return Between(transform().position(), target);
}

platform::Ref<platform::GameObject> MultiplayerAi::Walk(platform::Ref<platform::GameObject> candidate,
                                                       std::optional<Unbeaten>* unbeaten) const {
  auto spectators = WaveHumanSpectatorManager::instance.get();
  if (!spectators) return candidate;
  const platform::vec3 here = transform().position();
  float candidateDistance = -1;  // measured once for each candidate held; below 0 until then
  for (const auto& player : spectators->players) {
    if (!Alive(candidate)) {
      candidate = player;
      candidateDistance = -1;
      continue;
    }
    if (!Alive(player)) continue;
    if (candidateDistance < 0) candidateDistance = Between(here, *candidate);
    if (Between(here, *player) < candidateDistance) return player;
  }
  // A dead candidate gives way to the next player, so the players before a living one were dead, and every
  // living player after it was measured.
  if (unbeaten && Alive(candidate)) *unbeaten = Unbeaten{candidate.get(), here, spectators->players.size()};
  return candidate;
}

bool MultiplayerAi::Takes(const platform::GameObject& target) const {
  return !patrols || DistanceTo(target) <= aggroSoundDistance;
}

bool MultiplayerAi::InReach(const platform::GameObject& target) const { return InReach(target, DistanceTo(target)); }

bool MultiplayerAi::InReach(const platform::GameObject& target, float distance) const {
  return ReachDistance(target, distance) <= agent->stoppingDistance + kArrival;
}

// A seated player is reached at the vehicle's body, not at the seat inside it.
float MultiplayerAi::ReachDistance(const platform::GameObject& target, float distance) const {
  PlayerNetworkController* controller = ControllerOf(target);
  if (controller && controller->CurrentVehicle)
    if (auto box = controller->CurrentVehicle->gameObject().GetComponentInChildren<platform::BoxCollider>())
      return platform::math::Distance(transform().position(), box->bounds().ClosestPoint(transform().position()));
  return distance;
}

PlayerNetworkController* MultiplayerAi::ControllerOf(const platform::GameObject& target) const {
  if (!remembers || !controller_ || &controller_->gameObject() != &target)
    controller_ = target.GetComponent<PlayerNetworkController>();
  return controller_.get();
}

platform::CharacterController* MultiplayerAi::BodyOf(const platform::GameObject& target) const {
  if (!remembers || !body_ || &body_->gameObject() != &target)
    body_ = target.GetComponentInChildren<platform::CharacterController>(true);
  return body_.get();
}

void MultiplayerAi::IdleStep() {
  Face();
  if (agent->remainingDistance() > agent->stoppingDistance) {
    if (!Move(run)) return;
  } else {
    NextPatrolPoint();
  }
  platform::Ref<platform::GameObject> candidate = PlayersInRoom() > 1 ? Walk(nullptr) : LocalCharacter();
  if (candidate && Takes(*candidate)) objectToAttack = candidate;
  if (!objectToAttack) return;
  state = AiStates::Attack;
  agent->SetDestination(objectToAttack->transform().position());
  agent->stoppingDistance = orignStopDist;
}

void MultiplayerAi::NextPatrolPoint() {
  platform::vec3 point =
      transform().position() + world().random().OnUnitSphere() * static_cast<float>(distanceToNextPatrolPoint);
  // Off the mesh the agent keeps its destination and tries again next step.
  if (auto onMesh = world().system<platform::NavigationWorld>().SamplePosition(point, kPatrolSampleRange))
    agent->SetDestination(*onMesh);
}

void MultiplayerAi::AttackStep() {
  // Nobody joins or leaves within a bot's step.
  const int players = PlayersInRoom();
  std::optional<Unbeaten> unbeaten;
  if (players > 1) {
    platform::Ref<platform::GameObject> revised = Walk(objectToAttack, &unbeaten);
    if (revised != objectToAttack) {
      objectToAttack = revised;
      state = AiStates::Attack;
      if (revised) agent->SetDestination(revised->transform().position());
      agent->stoppingDistance = orignStopDist;
    }
  }
  lastGo = objectToAttack;
  agent->stoppingDistance = orignStopDist;
  Face();
  if (!objectToAttack) {
    state = AiStates::Idle;
    return;
  }
  platform::GameObject& target = *objectToAttack;
  PlayerNetworkController* controller = ControllerOf(target);
  if (!controller) return;
  if (controller->CurrentVehicle)
    if (auto car = controller->CurrentVehicle->gameObject().GetComponent<VehicleBehaviour>())
      agent->stoppingDistance = usesGuns ? car->gunNavStoppingDist : car->navStoppingDist;
  float distance = DistanceTo(target);
  if (!InReach(target, distance)) {
    agent->SetDestination(target.transform().position());
    agent->isStopped = false;
    if (!Move(run && distance > distanceToWalk)) return;
    if (!once && distance < aggroSoundDistance) {
      once = true;
      Cry();
    }
    return;
  }
  if (usesGuns) {
    if (!once && distance < aggroSoundDistance) {
      once = true;
      Cry();
    }
    ArmedStep(target);
  } else {
    agent->isStopped = true;
    StartRoutine(MeleeSequence());
  }
  FinalRevision(players, unbeaten);
}

WeaponSync* MultiplayerAi::Gun() {
  if (!gun_ || !gun_->gameObject().activeInHierarchy() || !gun_->transform().IsChildOf(transform()))
    gun_ = GetComponentInChildren<WeaponSync>();
  return gun_.get();
}

void MultiplayerAi::ArmedStep(platform::GameObject& target) {
  WeaponSync* gun = Gun();
  platform::CharacterController* body = BodyOf(target);
  if (!gun || !gun->firePoint || !body) return;
  platform::vec3 aim = target.transform().position() + platform::vec3(0, body->height / 2, 0);
  platform::vec3 muzzle = gun->firePoint->position();
  auto& physics = world().system<platform::PhysicsWorld>();
  platform::vec3 toAim = aim - muzzle;
  if (platform::math::SqrMagnitude(toAim) <= 0) return;
  bool clear = FacingGate(target) &&
               StruckTarget(physics.Raycast(muzzle, platform::math::Normalize(toAim), agent->stoppingDistance + 1));
  if (!clear) return CloseIn(target);

  agent->isStopped = true;
  platform::vec3 level = target.transform().position();
  level.y = transform().position().y;
  TurnTowards(transform(), level);
  TurnTowards(*gun->firePoint, aim);
  if (StruckTarget(physics.Raycast(gun->firePoint->position(), gun->firePoint->forward(), kFiringRange))) {
    if (!isAttacking) {
      isAttacking = true;
      if (auto view = GetComponent<platform::net::NetworkView>()) protocol::GGO.Send(*view);
    }
    agent->stoppingDistance = orignStopDist;
    return;
  }
  agent->stoppingDistance = kCloseIn;
  agent->SetDestination(target.transform().position());
  agent->isStopped = false;
}

void MultiplayerAi::CloseIn(platform::GameObject& target) {
  agent->stoppingDistance = kCloseIn;
  agent->SetDestination(target.transform().position());
  agent->isStopped = false;
  Move(run && DistanceTo(target) > distanceToWalk);
}

// A burst may start once the target is no more than 90 degrees off the bot's facing, seen from above.
bool MultiplayerAi::FacingGate(const platform::GameObject& target) const {
  platform::vec3 to = target.transform().position() - transform().position();
  platform::vec3 forward = transform().forward();
  return to.x * forward.x + to.z * forward.z >= 0;
}

void MultiplayerAi::FinalRevision(int players, const std::optional<Unbeaten>& unbeaten) {
  platform::Ref<platform::GameObject> own = LocalCharacter();
  if (players == 1) {
    if (own) objectToAttack = own;
    return;
  }
  if (auto spectators = WaveHumanSpectatorManager::instance.get()) {
    const platform::vec3 here = transform().position();
    // Nothing within a bot's step moves a player or changes the list: when this step's pass found none nearer
    // than the target from here, none is now, and the players' poses need not be read again.
    bool settled = remembers && unbeaten && objectToAttack && unbeaten->target == objectToAttack.get() &&
                   unbeaten->from == here && unbeaten->players == spectators->players.size();
    if (!settled) {
      const float current = objectToAttack ? Between(here, *objectToAttack) : 0;
      for (const auto& player : spectators->players)
        if (Alive(player) && (!objectToAttack || Between(here, *player) < current)) {
          objectToAttack = player;
          break;
        }
    }
  }
  if (own && (!objectToAttack || DistanceTo(*own) < DistanceTo(*objectToAttack))) objectToAttack = own;
}

void MultiplayerAi::Cry() {
  platform::vec3 here = transform().position();
  for (const auto& source : world().FindObjectsOfType<platform::AudioSource>())
    if (aggroSound && source->clip == aggroSound &&
        platform::math::Distance(source->transform().position(), here) < aggroSoundDistance)
      return;
  Send("Aggro");
}

}  // namespace game
