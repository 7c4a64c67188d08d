/*
 * Sets a bot up in its room, moves it each physics step, streams its pose and voices its sounds.
 * Awake builds the clip name table on every client, then the master draws the bot's sounds and
 * sends them round as list indices. FixedUpdate splits by role: the master runs the step of the
 * current state, while other clients ease towards realPosition, which OnSerializeNetworkView fills
 * from the stream. Incoming sound calls must pass FromController before they change or play
 * anything. GetClip, PlayClip, Move and Face serve the state steps, which run only after
 * FixedUpdate has found a living bot with its agent on the mesh.
 */
#include "net/MultiplayerAi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/Facing.h"
#include "core/Audio.h"
#include "core/GameResources.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/world.h"
#include "weapons/ModelPlayback.h"

namespace game {

namespace {

constexpr float kSamePoint = 1e-10f;  // squared distance below which two points coincide
constexpr const char* kResources = "resources/";

}  // namespace

// Only the template's settings are described as fields; what changes during a life, such as state,
// objectToAttack or realPosition, is left out. A handler is bound under the name its protocol
// entry carries, so the two must stay paired.
void MultiplayerAi::Describe(platform::TypeInfo<MultiplayerAi>& t) {
  t.field("health", &MultiplayerAi::health)
      .field("damage", &MultiplayerAi::damage)
      .field("usesGuns", &MultiplayerAi::usesGuns)
      .field("bulletsPerSpree", &MultiplayerAi::bulletsPerSpree)
      .field("patrols", &MultiplayerAi::patrols)
      .field("aggroSoundDistance", &MultiplayerAi::aggroSoundDistance)
      .field("run", &MultiplayerAi::run)
      .field("runSpeed", &MultiplayerAi::runSpeed)
      .field("distanceToWalk", &MultiplayerAi::distanceToWalk)
      .field("distanceToNextPatrolPoint", &MultiplayerAi::distanceToNextPatrolPoint)
      .field("killMoneyReward", &MultiplayerAi::killMoneyReward)
      .field("killXpReward", &MultiplayerAi::killXpReward)
      .field("killHeadshotMoneyReward", &MultiplayerAi::killHeadshotMoneyReward)
      .field("killHeadshotXpReward", &MultiplayerAi::killHeadshotXpReward)
      .field("soundVolume", &MultiplayerAi::soundVolume)
      .field("attackSounds", &MultiplayerAi::attackSounds)
      .field("aggroSounds", &MultiplayerAi::aggroSounds)
      .field("hitReactSound", &MultiplayerAi::hitReactSound)
      .field("ragdoll", &MultiplayerAi::ragdoll)
      .field("clips", &MultiplayerAi::clips)
      .field("walkClips", &MultiplayerAi::walkClips)
      .field("attackClips", &MultiplayerAi::attackClips)
      .field("animation", &MultiplayerAi::animation)
      .message(protocol::ApplyDamage.name, &MultiplayerAi::ApplyDamage)
      .message(protocol::GGO.name, &MultiplayerAi::GGO)
      .message(protocol::SetAttackSound.name, &MultiplayerAi::SetAttackSound)
      .message(protocol::SetAggroSound.name, &MultiplayerAi::SetAggroSound)
      .message(protocol::PlaySound.name, &MultiplayerAi::PlaySound);
}
PLATFORM_COMPONENT(MultiplayerAi);

// Marks that no update has arrived yet. Negative infinity equals itself, unlike NaN, so a plain ==
// on x is enough to recognise it.
platform::vec3 MultiplayerAi::NoPosition() {
  float none = -std::numeric_limits<float>::infinity();
  return platform::vec3(none, none, none);
}

void MultiplayerAi::Awake() {
  auto& network = platform::net::Network::Of(world());
  auto& client = network.client();
  if (!client.InRoom()) {
    world().Destroy(*this);
    return;
  }
  agent = GetComponent<platform::NavMeshAgent>();
  if (agent) {
    // Kept because the brain overwrites both on the agent: Move sets the speed, and vehicles or a
    // blocked shot change the stopping distance, which is later put back from here.
    defaultSpeed = agent->speed;
    orignStopDist = agent->stoppingDistance;
  }
  // The order matters: KnowClipNames also lists the clips of the animation found here. Both run
  // before the master check because writer and readers need the same table.
  FindAnimation();
  KnowClipNames();
  // A bot far from a player or behind him reaches that player's client less often; whoever is master then.
  if (auto view = GetComponent<platform::net::NetworkView>()) client.ThinFarAway(view->viewID);
  if (!client.IsMasterClient()) {
    // The stream moves this copy.
    if (agent) agent->SetEnabled(false);
    return;
  }
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view) return;
  auto& random = world().random();
  // The master draws once and sends the index, so all copies use the same sound. An empty list
  // sends 0, which the handler ignores.
  protocol::SetAttackSound.Send(*view, attackSounds.empty() ? 0 : random.Range(0, static_cast<int>(attackSounds.size())));
  protocol::SetAggroSound.Send(*view, aggroSounds.empty() ? 0 : random.Range(0, static_cast<int>(aggroSounds.size())));
}

std::string MultiplayerAi::RagdollName() const {
  if (!ragdoll) return {};
  const std::string& path = ragdoll->path();
  std::string folder = kResources + std::string(protocol::kRagdolls);
  // Only the leading "resources/" is cut, 10 characters, so the name that travels still begins
  // with the ragdoll folder. Any other path is logged and gives an empty name.
  if (path.starts_with(folder)) return path.substr(std::string(kResources).size());
  world().log().Error(gameObject().name() + ": the ragdoll \"" + path + "\" is not under " + folder +
                      ", so it cannot travel to a room");
  return {};
}

void MultiplayerAi::FindAnimation() {
  if (!animation) animation = GetComponentInChildren<platform::Animation>(true);
}

// The order of these loops is part of the stream's format: the empty name first, then clips,
// walkClips, attackClips and the component's own. Changing it on one end alone would make the ends
// disagree about names.
void MultiplayerAi::KnowClipNames() {
  // Every copy is made from the same template, so every end lists the same names in the same order.
  clipNames_.Add("");
  for (const auto& c : clips) clipNames_.Add(c.animationClip.name);
  for (const auto& c : walkClips) clipNames_.Add(c.animationClip.name);
  for (const auto& c : attackClips) clipNames_.Add(c.animationClip.name);
  if (animation)
    for (const auto& c : animation->clips) clipNames_.Add(c.name);
}

void MultiplayerAi::FixedUpdate() {
  // Asked anew every step, not remembered from Awake, since the master can change. In state nul
  // neither step runs, which is how a flinch holds the brain still.
  if (platform::net::Network::Of(world()).client().IsMasterClient()) {
    if (health <= 0 || !agent || !agent->isOnNavMesh()) return;
    if (state == AiStates::Idle) IdleStep();
    else if (state == AiStates::Attack) AttackStep();
    return;
  }
  if (realPosition.x == NoPosition().x) return;
  float speed = agent ? agent->speed : 0;
  // The share of the remaining gap closed in this step. With speed 5 and a step of 0.02 s it is
  // 0.1, so a gap of 2 shrinks to 1.8; the clamp keeps a long step from overshooting.
  float factor = std::clamp(world().time().deltaTime() * speed, 0.0f, 1.0f);
  transform().SetPosition(platform::math::Lerp(transform().position(), realPosition, factor));
}

void MultiplayerAi::OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo&) {
  FindAnimation();
  // The count starts at 0, so the first update goes out even from afar, then those at counts 3, 6
  // and so on. Near a player the divisor is 1 and none is skipped.
  if (stream.isWriting()) {
    // A bot that no player is close to is seen from afar: one update in kFarUpdateDivider does.
    if (streamTicks_++ % (NearAPlayer() ? 1 : kFarUpdateDivider) != 0) return;
    stream.SendNext(transform().position());
    stream.SendNext(transform().rotation());
    const platform::AnimationState* current = animation ? animation->current() : nullptr;
    // With nothing playing the empty name is sent, which is why the table has an entry for it.
    stream.SendNext(clipNames_.Encode(current ? current->name : std::string()));
    return;
  }
  platform::vec3 position;
  platform::quat rotation;
  platform::Value clipValue;
  // Read in the order they were sent, and all before any is applied: an update that is cut short,
  // or whose clip name can't be decoded, moves nothing.
  if (!stream.ReceiveNext(position) || !stream.ReceiveNext(rotation) || !stream.ReceiveNext(clipValue)) return;
  std::optional<std::string> named = clipNames_.Decode(clipValue);
  if (!named) return;
  const std::string& clip = *named;
  // The first update places the copy at once instead of letting it glide in from where it was
  // made. The test must come before realPosition is overwritten.
  if (realPosition.x == NoPosition().x) transform().SetPosition(position);
  realPosition = position;
  transform().SetRotation(rotation);
  if (clip.empty() || !animation) return;
  // The component may lack a clip that the bot's own lists hold, so it is added on first use. A
  // name found in neither place leaves the current clip alone.
  if (!animation->HasClip(clip))
    if (const Clip* known = ClipNamed(clip)) animation->AddClip(known->animationClip);
  if (animation->HasClip(clip)) view::Play(animation.get(), clip);  // each update names the clip again
}

bool MultiplayerAi::NearAPlayer() const {
  auto resources = GameResources::instance.get();
  // Without the player list nobody can be ruled out as near, so the bot streams at the full rate.
  if (!resources) return true;
  platform::vec3 at = transform().position();
  for (const auto& actor : resources->PlayerActors)
    if (actor && platform::math::Distance(actor->transform().position(), at) < kNearDistance) return true;
  return false;
}

const Clip* MultiplayerAi::ClipNamed(std::string_view animationName) const {
  // Matches the animation clip's name, as the stream carries it, not the record's own name that
  // GetClip looks for. The first match wins, and the pointer leads into the bot's own lists.
  auto named = [&](const Clip& c) { return c.animationClip.name == animationName; };
  for (const auto& c : clips)
    if (named(c)) return &c;
  for (const auto& c : walkClips)
    if (named(c)) return &c;
  for (const auto& c : attackClips)
    if (named(c)) return &c;
  return nullptr;
}

// Sounds and skins come from the client that runs the bot; a buffered call may predate a change of master.
bool MultiplayerAi::FromController(const platform::CallInfo& info) const {
  auto& network = platform::net::Network::Of(world());
  auto view = GetComponent<platform::net::NetworkView>();
  // The owner or the current master may call. Without a view there is no owner to compare, so only
  // the master passes.
  if ((view && info.sender == view->owner()) || network.IsMaster(info.sender)) return true;
  world().log().Error(gameObject().name() + ": dropped a bot call from actor " + std::to_string(info.sender.actor) +
                      ", who does not run it");
  return false;
}

void MultiplayerAi::SetAttackSound(int index, const platform::CallInfo& info) {
  if (!FromController(info) || attackSounds.empty()) return;
  // An index outside the list, negative ones included, falls back to a local random pick, so
  // clients may then differ in the sound they use.
  bool known = index >= 0 && index < static_cast<int>(attackSounds.size());
  attackSound = known ? attackSounds[static_cast<size_t>(index)] : world().random().Pick(attackSounds);
}

void MultiplayerAi::SetAggroSound(int index, const platform::CallInfo& info) {
  if (!FromController(info) || aggroSounds.empty()) return;
  bool known = index >= 0 && index < static_cast<int>(aggroSounds.size());
  aggroSound = known ? aggroSounds[static_cast<size_t>(index)] : world().random().Pick(aggroSounds);
}

void MultiplayerAi::PlaySound(std::string which, const platform::CallInfo& info) {
  if (!FromController(info)) return;
  // An unknown name, or a sound that was never set, leaves the clip empty and nothing plays.
  platform::Ref<platform::AudioClip> clip = which == "Aggro"    ? aggroSound
                                            : which == "Attack" ? attackSound
                                            : which == "React"  ? hitReactSound
                                                                : platform::Ref<platform::AudioClip>();
  if (!clip) return;
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, soundVolume, transform().position());
}

void MultiplayerAi::Send(const char* which) {
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view) return;
  // A late joiner hears the cries that were voiced, never the blows and flinches it missed.
  if (std::string_view(which) == "Aggro") protocol::PlaySoundBuffered.Send(*view, which);
  else protocol::PlaySound.Send(*view, which);
}

const Clip* MultiplayerAi::GetClip(std::string_view id) {
  if (id == "Walk") {
    // Drawn at the first request and kept, so the bot doesn't change its gait between steps. The
    // draw also replaces the agent's original speed in defaultSpeed with the clip's walkSpeed.
    if (!walkClip && !walkClips.empty()) {
      walkClip = world().random().Pick(walkClips);
      defaultSpeed = walkClip->walkSpeed;
    }
    return walkClip ? &*walkClip : nullptr;
  }
  for (const auto& c : clips)
    if (c.name == id) return &c;
  return nullptr;
}

void MultiplayerAi::PlayClip(const Clip& clip, bool restart) {
  if (!animation) return;
  // Playing goes by name, so the component has to hold the clip first.
  if (!animation->HasClip(clip.animationClip.name)) animation->AddClip(clip.animationClip);
  if (restart) animation->Play(clip.animationClip.name);
  else view::Play(animation.get(), clip.animationClip.name);
}

// Asked for every step of a walk: a walk or run clip already playing runs on instead of holding its first
// frame.
bool MultiplayerAi::Move(bool running) {
  const Clip* clip = GetClip(running ? "Run" : "Walk");
  if (!clip) return false;
  PlayClip(*clip, false);
  // Read only after GetClip, because the first "Walk" lookup is what sets defaultSpeed.
  agent->speed = running ? runSpeed : defaultSpeed;
  return true;
}

void MultiplayerAi::Face() {
  platform::vec3 toCorner = agent->steeringTarget() - transform().position();
  // Standing on the corner gives no direction to look in.
  if (platform::math::SqrMagnitude(toCorner) < kSamePoint) return;
  platform::quat look = platform::math::LookRotation(toCorner);
  // Keeps only the turn about the vertical axis, so a corner higher or lower doesn't tilt the bot.
  // Dropping x and z shortens the quaternion, hence the division: y 0.3 and w 0.4 have length 0.5
  // and become 0.6 and 0.8. A length near zero has no such turn to keep and would divide by almost
  // nothing.
  float length = std::sqrt(look.y * look.y + look.w * look.w);
  if (length < 1e-6f) return;
  look = platform::quat(look.w / length, 0, look.y / length, 0);
  platform::quat now = transform().rotation();
  if (FacesAlready(now, look)) return;
  transform().SetRotation(platform::math::Slerp(now, look, agent->angularSpeed * world().time().deltaTime()));
}

}  // namespace game
