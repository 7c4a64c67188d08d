/*
 * Drives the enemy frame by frame and holds what its attack and damage code share. Update first
 * finds the player, then waits for a usable agent, and then acts by state: idle enemies wander
 * until LookForPlayer sets objectToAttack and switches to Attack. Face only chooses a turn during
 * Update; LateUpdate applies it. Movement asks CrossFade for its clip before it sets a speed, and
 * CrossFade finds the clip through GetClip.
 */
#include "ai/AI.h"

#include <cmath>

#include "ai/Facing.h"
#include "core/Audio.h"
#include "hud/AmmoDisplay.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/SinglePlayerDamage.h"

namespace game {

namespace {

constexpr int kNoticeEverywhere = 99999;
constexpr float kCryRange = 10;        // an identical cry this close keeps quiet
constexpr float kPatrolSampleRange = 1;
constexpr float kSamePoint = 1e-10f;   // squared distance below which two points coincide
// Agents stop at their stopping distance, not inside it: that far from the end is arrived.
constexpr float kArrival = 0.05f;
// An idle enemy looks round for the player every this many frames: noticing him a frame or two later is not seen.
constexpr int kLookFrames = 3;

}  // namespace

void AI::Describe(platform::TypeInfo<AI>& t) {
  t.field("health", &AI::health)
      .field("damage", &AI::damage)
      .field("usesGuns", &AI::usesGuns)
      .field("bulletsPerSpree", &AI::bulletsPerSpree)
      .field("run", &AI::run)
      .field("runSpeed", &AI::runSpeed)
      .field("distanceToWalk", &AI::distanceToWalk)
      .field("patrol", &AI::patrol)
      .field("AggroRadius", &AI::AggroRadius)
      .field("distanceToNextPatrolPoint", &AI::distanceToNextPatrolPoint)
      .field("soundVolume", &AI::soundVolume)
      .field("aggroSounds", &AI::aggroSounds)
      .field("attackSounds", &AI::attackSounds)
      .field("hitReactSound", &AI::hitReactSound)
      .field("ragdoll", &AI::ragdoll)
      .field("clips", &AI::clips)
      .field("walkClips", &AI::walkClips)
      .field("attackClips", &AI::attackClips)
      .field("HeadshotReward", &AI::HeadshotReward)
      .field("KillReward", &AI::KillReward)
      .message("ApplyDamage", &AI::ApplyDamage);
}
PLATFORM_COMPONENT(AI);

void AI::Awake() {
  if (InRoom(world())) {
    // Only this component goes; the game object stays. The return leaves agent and animation
    // unset.
    world().Destroy(*this);
    return;
  }
  // Hands out phases 0, 1, 2, 0 and so on in the order the enemies awake, so their looks spread
  // over the frames.
  int& turn = lookTurn_.get();
  lookPhase_ = turn;
  turn = (turn + 1) % kLookFrames;
  agent = GetComponentInChildren<platform::NavMeshAgent>(true);
  animation = GetComponentInChildren<platform::Animation>(true);
  if (!aggroSounds.empty()) aggroSound = world().random().Pick(aggroSounds);
  if (!attackSounds.empty()) attackSound = world().random().Pick(attackSounds);
  if (agent) orignStopDist = agent->stoppingDistance;
}

void AI::Start() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) {
    patrol = true;
    return;
  }
  if (settings->gameMode == "SpTime" || settings->gameMode == "SpWave") patrol = false;
  // An enemy that does not patrol passes the distance test in LookForPlayer from practically
  // anywhere, but still needs the clear line.
  if (!patrol) AggroRadius = kNoticeEverywhere;
}

void AI::Update() {
  if (health <= 0) return;
  // A driver sits under the vehicle, which then is the root: the player is still there below it.
  if (RoomMultiplayerMenu::instance.get() &&
      (!player || !player->GetComponentInChildren<platform::CharacterController>(true))) {
    if (auto tagged = world().FindWithTag("Player")) {
      player = tagged->transform().root().gameObject();
      spd = player->GetComponent<SinglePlayerDamage>();
    }
    return;
  }
  // Corners and path distances are read below, and they mean something only on the mesh with a
  // finished path.
  if (!agent || agent->pathPending() || !agent->isOnNavMesh()) return;
  if (state == States::Idle) IdleUpdate();
  else if (state == States::Attack) AttackUpdate();
}

void AI::Face(bool skipAtTarget) {
  platform::vec3 toCorner = agent->steeringTarget() - transform().position();
  if (skipAtTarget && platform::math::SqrMagnitude(toCorner) < kSamePoint) return;
  platform::quat look = platform::math::LookRotation(toCorner);
  // Dropping x and z and rescaling w and y leaves only the turn about the vertical axis: w 0.6 and
  // y 0.6 have length 0.849 and become 0.707 each, a quarter turn. A length near zero means no
  // such part is left, and dividing by it must be avoided.
  look.x = 0;
  look.z = 0;
  float length = std::sqrt(look.y * look.y + look.w * look.w);
  if (length < 1e-6f) return;
  look = platform::quat(look.w / length, 0, look.y / length, 0);
  platform::quat now = transform().rotation();
  // Already facing the corner as near as the eye can tell: the body, its bones and colliders stay as they are.
  if (FacesAlready(now, look)) return;
  turn_ = Turn{now, platform::math::Slerp(now, look, agent->angularSpeed * world().time().deltaTime())};
}

void AI::LateUpdate() {
  // Anything else that turned the body since has the last word.
  if (turn_ && transform().rotation() == turn_->from) transform().SetRotation(turn_->to);
  // Cleared even when not applied, or a later frame in which Face returns early would use an old
  // turn.
  turn_.reset();
}

void AI::IdleUpdate() {
  Face(true);
  if (WithinReach(agent->remainingDistance())) {
    NextPatrolPoint();
  } else if (run) {
    if (!CrossFade("Run")) return;
    agent->speed = runSpeed;
  } else if (!CrossFade("Walk")) {
    return;
  }
  LookForPlayer();
}

// With a stopping distance of 2, a distance of 2.04 is within reach and 2.1 is not.
bool AI::WithinReach(float distance) const { return distance < agent->stoppingDistance + kArrival; }

void AI::NextPatrolPoint() {
  // The point lies at the full distance in any direction, up and down included; one that ends more
  // than 1 unit from the mesh is dropped.
  platform::vec3 point =
      transform().position() + world().random().OnUnitSphere() * static_cast<float>(distanceToNextPatrolPoint);
  // Off the mesh the agent keeps its destination and tries again next frame.
  if (auto onMesh = world().system<platform::NavigationWorld>().SamplePosition(point, kPatrolSampleRange))
    agent->SetDestination(*onMesh);
}

void AI::LookForPlayer() {
  // With phase 1 the look falls on frames 2, 5 and 8: (2 + 1) % 3 is 0.
  if ((world().time().frameCount() + static_cast<uint64_t>(lookPhase_)) % kLookFrames != 0) return;
  auto ammo = AmmoDisplay::instance.get();
  if (!RoomMultiplayerMenu::instance.get() || !ammo || ammo->mode != AmmoDisplayMode::Player || !player) return;
  platform::vec3 from = transform().position();
  if (platform::math::Distance(from, player->transform().position()) > static_cast<float>(AggroRadius)) return;
  auto hit = world().system<platform::PhysicsWorld>().Linecast(from, AimPoint(*player));
  // The first thing the line meets must be the player, so a wall in between, or a line that meets
  // nothing, keeps the enemy idle.
  if (!hit || !hit->collider || !hit->collider->gameObject().CompareTag("Player")) return;
  state = States::Attack;
  objectToAttack = player;
  StartAttack();
  // An earlier vehicle chase may have left the vehicle's stopping distance on the agent.
  agent->stoppingDistance = orignStopDist;
}

platform::vec3 AI::AimPoint(const platform::GameObject& target) const {
  if (auto capsule = target.GetComponent<platform::CharacterController>())
    return target.transform().TransformPoint(capsule->center);
  return target.transform().position();
}

void AI::StartAttack() {
  if (!objectToAttack || !agent) return;
  agent->SetDestination(objectToAttack->transform().position());
  agent->isStopped = false;
  // An enemy that does not patrol cries later, from AttackUpdate, when its path has become short.
  if (patrol) VoiceAggro();
}

void AI::DropTarget() {
  objectToAttack = nullptr;
  state = States::Idle;
}

void AI::VoiceAggro() {
  if (!aggroSound) return;
  platform::vec3 here = transform().position();
  for (const auto& source : world().FindObjectsOfType<platform::AudioSource>())
    if (source->clip == aggroSound && platform::math::Distance(source->transform().position(), here) < kCryRange)
      return;
  Play(aggroSound, soundVolume, here);
}

void AI::Play(const platform::Ref<platform::AudioClip>& clip, float volume, platform::vec3 at) {
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, volume, at);
}

const Clip* AI::GetClip(std::string_view id) {
  if (id == "Attack") {
    if (attackClip_ >= 0 && attackClip_ < static_cast<int>(attackClips.size()))
      return &attackClips[static_cast<size_t>(attackClip_)];
  } else if (id == "Walk") {
    // Drawn on first use and then kept. defaultSpeed is set here too, so AttackUpdate has to ask
    // for "Walk" before it reads that speed.
    if (!walkClip && !walkClips.empty()) {
      walkClip = world().random().Pick(walkClips);
      defaultSpeed = walkClip->walkSpeed;
    }
    if (walkClip) return &*walkClip;
  } else {
    for (const auto& c : clips)
      if (c.name == id) return &c;
  }
  // Also reached by "Attack" before the first attack has picked an entry, and by "Walk" when the
  // template has no walk clips.
  world().log().Info(std::string(id));
  return nullptr;
}

bool AI::CrossFade(std::string_view clipName) {
  const Clip* clip = GetClip(clipName);
  if (!clip) return false;
  // Without an Animation the clip still counts as found, so callers go on moving the agent.
  if (!animation) return true;
  platform::AnimationState* s = animation->State(clip->animationClip.name);
  if (!s) {
    animation->AddClip(clip->animationClip);
    s = animation->State(clip->animationClip.name);
  }
  s->wrapMode = clip->wrapMode;
  s->speed = clip->speed;
  animation->CrossFade(clip->animationClip.name);
  return true;
}

}  // namespace game
