// The enemy's chase and its attacks: melee blows with their hit moment, and the armed enemy's bursts.

#include <algorithm>
#include <limits>

#include "ai/AI.h"
#include "hud/AmmoDisplay.h"
#include "net/WeaponSync.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "vehicles/VehicleBehaviour.h"

namespace game {

namespace {

constexpr float kSamePoint = 1e-10f;
constexpr float kCryDistance = 10;  // a non-patrolling enemy cries once its path is this short
constexpr float kShotInterval = 0.1f;
constexpr float kReloadPause = 2;
constexpr float kBusyMargin = 0.1f;
constexpr int kEscapeChecks = 30;

}  // namespace

// Runs in each frame of the Attack state, during an attack as well, in this order: drop a target
// that no longer fits what the player is doing, send the agent after it, then walk, run or strike
// by DistanceToTarget.
void AI::AttackUpdate() {
  Face(false);
  if (!objectToAttack) {
    state = States::Idle;
    return;
  }
  auto ammo = AmmoDisplay::instance.get();
  // Without the player's display the player is gone (dead or the match won): nothing is left to chase.
  if (!ammo || (ammo->mode == AmmoDisplayMode::Vehicle && objectToAttack != ammo->CurrentVehicle) ||
      (ammo->mode == AmmoDisplayMode::Player && !objectToAttack->CompareTag("Player"))) {
    // A player who boards a vehicle is forgotten. LookForPlayer works only in Player mode, so the
    // vehicle becomes the target when a hit reaches ApplyDamage.
    DropTarget();
    return;
  }
  if (ammo->CurrentVehicle)
    if (auto car = ammo->CurrentVehicle->GetComponent<VehicleBehaviour>())
      agent->stoppingDistance = usesGuns ? car->gunNavStoppingDist : car->navStoppingDist;

  platform::vec3 target = objectToAttack->transform().position();
  if (platform::math::SqrMagnitude(target - agent->transform().position()) >= kSamePoint) {
    if (!patrol && agent->remainingDistance() <= kCryDistance && !once) {
      once = true;
      VoiceAggro();
    }
    targetReachable_ = agent->SetDestination(target);
    agent->isStopped = false;
  } else {
    targetReachable_ = true;
  }
  // The path asked for above may not be ready, and the distances below would not yet belong to it.
  if (agent->pathPending()) return;

  if (!WithinReach(DistanceToTarget())) {
    agent->isStopped = false;
    // With run set and distanceToWalk at 10, a path of 14 is run and one of 8 is walked.
    if (agent->remainingDistance() > distanceToWalk && run) {
      if (!CrossFade("Run")) return;
      agent->speed = runSpeed;
    } else {
      if (!CrossFade("Walk")) return;
      agent->speed = defaultSpeed;
    }
    return;
  }
  if (usesGuns && !LineOfFire()) return;
  agent->isStopped = true;
  // Started again in each frame within reach; AttackSequence returns at once while isAttacking is
  // set.
  StartRoutine(AttackSequence());
}

float AI::DistanceToTarget() const {
  if (usesGuns) return agent->remainingDistance();
  // Infinity fails WithinReach at whatever stopping distance, so the chase goes on.
  if (!objectToAttack || !targetReachable_) return std::numeric_limits<float>::infinity();
  float straight = platform::math::Distance(transform().position(), objectToAttack->transform().position());
  // For a target 3 units overhead whose path ends 0.5 away this gives 3, so at a stopping distance
  // of 2 the enemy does not strike from below.
  return std::max(agent->remainingDistance(), straight);
}

bool AI::LineOfFire() {
  turn_.reset();  // the look straight at the target replaces this frame's turn
  transform().LookAt(objectToAttack->transform().position());
  auto gun = GetComponentInChildren<WeaponSync>();
  if (!gun || !gun->firePoint) return false;
  auto hit = world().system<platform::PhysicsWorld>().Raycast(gun->firePoint->position(), gun->firePoint->forward(),
                                                               agent->stoppingDistance + 1);
  if (!hit) return false;
  auto ammo = AmmoDisplay::instance.get();
  bool atVehicle = ammo && ammo->CurrentVehicle && objectToAttack == ammo->CurrentVehicle;
  return (hit->root && hit->root->gameObject().CompareTag("Player")) || atVehicle;
}

// isAttacking marks the enemy as busy. In melee it is cleared by BusyTimer, by EscapeWatch or by
// the failed check at the hit moment; with guns, by the end of Burst.
platform::Routine AI::AttackSequence() {
  if (!objectToAttack || isAttacking) co_return;
  if (attackClips.empty()) {
    world().log().Error(gameObject().name() + " has no attack clips");
    co_return;
  }
  isAttacking = true;
  attackClip_ = world().random().Range(0, static_cast<int>(attackClips.size()));
  const AttackClip& attack = attackClips[static_cast<size_t>(attackClip_)];
  secondsToDoAttack = attack.secondsToDoAttack;
  CrossFade("Attack");
  if (usesGuns) {
    StartRoutine(Burst());
    co_return;
  }
  StartRoutine(BusyTimer(attack.animationClip.length + kBusyMargin));
  StartRoutine(EscapeWatch());
  co_await platform::WaitForSeconds(secondsToDoAttack);

  // The flag may stay set on this way out, since BusyTimer clears it.
  if (!agent || !agent->isOnNavMesh()) co_return;
  // Reach is tested again at the hit moment, and a flag cleared by EscapeWatch calls the blow off.
  if (state != States::Attack || !WithinReach(DistanceToTarget()) || !isAttacking) {
    isAttacking = false;
    co_return;
  }
  Play(attackSound, soundVolume, transform().position());
  if (!objectToAttack) co_return;
  if (auto health = objectToAttack->GetComponent<SinglePlayerDamage>()) health->DoDamage(damage);
}

platform::Routine AI::BusyTimer(float seconds) {
  co_await platform::WaitForSeconds(seconds);
  isAttacking = false;
}

platform::Routine AI::EscapeWatch() {
  // A hit moment at 0.6 seconds gives one check every 0.02 seconds.
  float interval = secondsToDoAttack / kEscapeChecks;
  for (int check = 0; check < kEscapeChecks; ++check) {
    co_await platform::WaitForSeconds(interval);
    if (agent && agent->isOnNavMesh() &&
        (state != States::Attack || !WithinReach(DistanceToTarget())))
      isAttacking = false;
  }
}

platform::Routine AI::Burst() {
  auto gun = GetComponentInChildren<WeaponSync>();
  // The gun is tested before each shot because it can go during the wait. Three shots take 0.3
  // seconds.
  for (int shot = 0; gun && shot < bulletsPerSpree; ++shot) {
    gun->Fire(false);
    co_await platform::WaitForSeconds(kShotInterval);
  }
  if (!CrossFade("Reload")) co_return;
  // CrossFade has just found this clip, so the pointer is not null.
  co_await platform::WaitForSeconds(GetClip("Reload")->duration());
  co_await platform::WaitForSeconds(kReloadPause);
  isAttacking = false;
}

}  // namespace game
