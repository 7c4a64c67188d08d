// A bot's blows, its gun bursts and its flinch.

#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/WeaponSync.h"
#include "platform/world.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleDamage.h"

namespace game {

namespace {

constexpr float kShotInterval = 0.1f;
constexpr float kReloadPause = 2;
constexpr float kBusyMargin = 0.1f;
constexpr int kEscapeChecks = 30;

}  // namespace

// AttackStep starts this on every step in reach, and isAttacking turns the repeats away. The blow
// lands secondsToDoAttack after its clip starts, if the target is still in reach by then.
platform::Routine MultiplayerAi::MeleeSequence() {
  if (!objectToAttack || isAttacking) co_return;
  if (attackClips.empty()) {
    world().log().Error(gameObject().name() + " has no attack clips");
    co_return;
  }
  isAttacking = true;
  const AttackClip attack = world().random().Pick(attackClips);
  // Must be set before EscapeWatch starts, which divides it into its checks.
  secondsToDoAttack = attack.secondsToDoAttack;
  PlayClip(attack);
  // Frees the bot however this routine ends, also on the early return below. A clip of 1.2 s keeps
  // it busy for 1.3 s.
  StartRoutine(BusyTimer(attack.animationClip.length + kBusyMargin));
  StartRoutine(EscapeWatch());
  co_await platform::WaitForSeconds(secondsToDoAttack);

  if (!agent || !agent->isOnNavMesh()) co_return;
  // Read again after the wait, since the brain may have changed the target meanwhile. InReach uses
  // the agent, so the agent is checked first.
  platform::Ref<platform::GameObject> target = objectToAttack;
  bool inReach = target && InReach(*target);
  if (state != AiStates::Attack || !inReach || !isAttacking) {
    isAttacking = false;
    co_return;
  }
  Send("Attack");
  Hit(*target);
}

void MultiplayerAi::Hit(platform::GameObject& target) {
  auto controller = target.GetComponent<PlayerNetworkController>();
  if (!controller) return;
  // A seated player's vehicle takes the blow.
  if (controller->CurrentVehicle)
    if (auto car = controller->CurrentVehicle->gameObject().GetComponent<VehicleDamage>(); car && car->Health >= 0)
      return car->ApplyDamage(static_cast<float>(damage));
  // Also reached by a seated player whose vehicle has no VehicleDamage or has Health below 0.
  if (auto health = controller->playerDamage; health && health->currentHp >= 0)
    health->ICEDoDamage(static_cast<float>(damage));
}

platform::Routine MultiplayerAi::BusyTimer(float seconds) {
  co_await platform::WaitForSeconds(seconds);
  isAttacking = false;
}

platform::Routine MultiplayerAi::EscapeWatch() {
  // Spreads the checks evenly over the wind-up: 0.6 s gives one every 0.02 s. Clearing isAttacking
  // is what calls the blow off, as MeleeSequence tests it before striking.
  float interval = secondsToDoAttack / kEscapeChecks;
  for (int check = 0; check < kEscapeChecks; ++check) {
    co_await platform::WaitForSeconds(interval);
    if (!agent) co_return;
    bool escaped = !objectToAttack || !InReach(*objectToAttack);
    if ((agent->isOnNavMesh() && state != AiStates::Attack) || escaped) isAttacking = false;
  }
}

void MultiplayerAi::GGO(const platform::CallInfo& info) {
  if (FromController(info)) StartRoutine(Burst());
}

platform::Routine MultiplayerAi::Burst() {
  auto gun = transform().root().gameObject().GetComponentInChildren<WeaponSync>();
  // The gun is tested before each shot because it may go away during the wait.
  for (int shot = 0; gun && shot < bulletsPerSpree; ++shot) {
    gun->Fire(true);
    co_await platform::WaitForSeconds(kShotInterval);
  }
  const Clip* reload = GetClip("Reload");
  if (!reload) co_return;
  PlayClip(*reload);
  co_await platform::WaitForSeconds(reload->duration());
  // isAttacking stays set through this pause, which keeps ArmedStep from sending another burst.
  // Three shots, a 2 s reload and the pause make 0.3 + 2 + 2 = 4.3 s.
  co_await platform::WaitForSeconds(kReloadPause);
  isAttacking = false;
}

platform::Routine MultiplayerAi::Reaction() {
  if (reactedOnce) co_return;
  // Without its clip the flinch would never end, so a bot that has none does not flinch.
  const Clip* react = GetClip("React");
  if (!react) co_return;
  // Set before the wait, so a second hit during the flinch doesn't start another.
  reactedOnce = true;
  // Neither brain step runs in this state, and a blow being wound up fails its check for Attack.
  state = AiStates::nul;
  if (animation) animation->Stop();
  if (agent) agent->isStopped = true;
  PlayClip(*react);
  if (objectToAttack) {
    platform::vec3 level = objectToAttack->transform().position();
    // The bot's own height keeps it upright as it turns.
    level.y = transform().position().y;
    transform().LookAt(level);
  }
  Send("React");
  co_await platform::WaitForSeconds(react->duration());
  // objectToAttack is kept, so IdleStep can go straight back to the chase.
  state = AiStates::Idle;
  if (agent) agent->isStopped = false;
}

}  // namespace game
