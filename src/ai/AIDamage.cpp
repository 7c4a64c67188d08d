// The enemy's side of a hit: turning on the player, the flinch, and death with its kill count, kill-streak
// announcement and ragdoll.

#include <algorithm>

#include "account/Authentication.h"
#include "ai/AI.h"
#include "ai/randomTexture.h"
#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "player/RagdollPose.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"

namespace game {

namespace {

constexpr double kStreakWindow = 40.0;  // seconds between kills that keep a streak going
constexpr int kAnnouncedKills = 10;

}  // namespace

void AI::ApplyDamage(int dmg) {
  // A hit gives a target only to an enemy that has none. The root above the player's display is
  // the player or, while he drives, the vehicle.
  if (!objectToAttack)
    if (auto ammo = AmmoDisplay::instance.get()) {
      objectToAttack = ammo->transform().root().gameObject();
      state = States::Attack;
      StartAttack();
      if (agent) agent->stoppingDistance = orignStopDist;
    }
  // The body stays until the end of the frame, and further hits in that time must not count the
  // kill twice.
  if (health <= 0) return;
  if (spd) spd->fadeValue = 1;
  health -= dmg;
  if (health > 0) return;

  if (auto spawner = AiSpawner::Instance()) spawner->kills += 1;
  if (auto auth = Authentication::instance.get(); auth && auth->MyAccount)
    auth->MyAccount->spbotKills(auth->MyAccount->spbotKills() + 1);
  StartRoutine(DeathSequence());
  CountKillStreak();
}

void AI::React() {
  if (health <= 0 || reactedOnce) return;
  StartRoutine(Reaction());
}

platform::Routine AI::Reaction() {
  // Update handles neither Idle nor Attack in this state, and a melee blow in progress is called
  // off by its own state check.
  state = States::nul;
  if (animation) animation->Stop();
  if (agent) agent->isStopped = true;
  if (!CrossFade("React")) co_return;
  if (player) {
    turn_.reset();
    transform().LookAt(player->transform().position());
  }
  Play(hitReactSound, soundVolume, transform().position());
  // Set before the wait, so a second hit during the flinch starts no other.
  reactedOnce = true;
  co_await platform::WaitForSeconds(GetClip("React")->duration());
  // objectToAttack is kept, but the chase resumes once LookForPlayer notices the player again.
  state = States::Idle;
  if (agent) agent->isStopped = false;
}

platform::Routine AI::DeathSequence() {
  auto skin = GetComponentInChildren<randomTexture>(true);
  bool skinned = static_cast<bool>(skin);
  int skinIndex = skinned ? skin->activeTexture : 0;
  co_await platform::WaitForEndOfFrame();
  // The spawner's list is matched by address, so the entry has to go while the object still
  // exists.
  if (auto spawner = AiSpawner::Instance())
    std::erase_if(spawner->aiAlive, [&](const auto& alive) { return alive.get() == &gameObject(); });
  platform::vec3 at = transform().position();
  platform::quat facing = transform().rotation();
  if (ragdoll) {
    auto& body = world().Instantiate(*ragdoll, at, facing);
    TakePoseOf(body, transform(), platform::vec3(0));
    if (skinned)
      if (auto bodySkin = body.GetComponentInChildren<randomTexture>(true)) bodySkin->applyNewTexture(skinIndex);
  }
  world().Destroy(gameObject());
}

void AI::CountKillStreak() {
  auto manager = SinglePlayerGameManager::Instance.get();
  if (!manager) return;
  double now = WallClockSeconds(world());
  auto hideText = [&] {
    if (manager->killingSpreeText) manager->killingSpreeText->gameObject().SetActive(false);
  };
  // The window runs from the previous kill: kills at 0, 30 and 65 seconds make a streak of 3, and
  // one at 106 starts again at 1.
  if (now - manager->timeLastKill > kStreakWindow) {
    manager->killstreak = 1;
    // AnnounceKill may return before touching the text, so the old one is hidden first.
    hideText();
    AnnounceKill(1);
  } else {
    int k = ++manager->killstreak;
    if (k >= 2 && k <= kAnnouncedKills) AnnounceKill(k);
  }
  // The eleventh kill in a row announces nothing and takes the text of the tenth away.
  if (manager->killstreak > kAnnouncedKills) hideText();
  manager->timeLastKill = now;
}

void AI::AnnounceKill(int k) {
  auto resources = GameResources::instance.get();
  // Kill 3 takes entry 2; a kill beyond the end of the list leaves sound and text as they are.
  if (!resources || k > static_cast<int>(resources->KillSpreeClips.size())) return;
  const auto& clip = resources->KillSpreeClips[static_cast<size_t>(k - 1)];
  Play(clip, 1, platform::vec3(0));
  auto manager = SinglePlayerGameManager::Instance.get();
  if (!manager || !manager->killingSpreeText) return;
  manager->killingSpreeText->text = clip ? clip->name() : std::string();
  manager->killingSpreeText->gameObject().SetActive(true);
}

}  // namespace game
