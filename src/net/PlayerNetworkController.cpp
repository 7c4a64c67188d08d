// The character's two kinds of copy as they are created and run each frame, and its state stream.

#include "net/PlayerNetworkController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/GameResources.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/DrawPlayerName.h"
#include "net/PlayerSync.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/animation.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/gui.h"
#include "player/CharacterAnimation.h"
#include "player/PlayerDamage.h"
#include "player/SpawnProtection.h"
#include "vehicles/VehicleDetector.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

constexpr float kLabelLeft = 5;
constexpr float kLabelRaise = 38;
constexpr float kLabelHeight = 50;

// Names the state stream knows besides the body's clips and the weapons in the third-person hands.
constexpr const char* kStreamWords[] = {"", PlayerNetworkController::kNoHandsAnimation, "Walking", "Running", "Crouch",
                                        "Prone", protocol::kTeam1Name, protocol::kTeam2Name, CharacterAnimation::kZombies};

bool Finite(platform::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A streamed rotation fit to use: finite and of a length that normalises.
bool Usable(platform::quat& q) {
  // This test must come before the length check: a NaN length compares false with the threshold
  // and would pass as usable.
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  float length = glm::length(q);
  // Dividing by a length near zero would give huge or non-finite components instead of a rotation.
  if (length < 1e-3f) return false;
  q = q / length;
  return true;
}

}  // namespace

void AnimationSpeed::Describe(platform::TypeInfo<AnimationSpeed>& t) {
  t.field("walkSpeed", &AnimationSpeed::walkSpeed)
      .field("runSpeed", &AnimationSpeed::runSpeed)
      .field("crouchSpeed", &AnimationSpeed::crouchSpeed)
      .field("proneSpeed", &AnimationSpeed::proneSpeed);
}

void PlayerNetworkController::Describe(platform::TypeInfo<PlayerNetworkController>& t) {
  using P = PlayerNetworkController;
  // The remote calls are registered under the names held by the protocol entries, so sender and
  // receiver share one spelling.
  t.field("localObjectsToDeactivate", &P::localObjectsToDeactivate)
      .field("localScriptsToDeactivate", &P::localScriptsToDeactivate)
      .field("remoteObjectsToDeactivate", &P::remoteObjectsToDeactivate)
      .field("remoteScriptsToDeactivate", &P::remoteScriptsToDeactivate)
      .field("headLookController", &P::headLookController)
      .field("lookTarget", &P::lookTarget)
      .field("shoulderR", &P::shoulderR)
      .field("shoulderL", &P::shoulderL)
      .field("characterAnimation", &P::characterAnimation)
      .field("animationSpeed", &P::animationSpeed)
      .field("thirdPersonWeapons", &P::thirdPersonWeapons)
      .field("drawPlayerName", &P::drawPlayerName)
      .field("playerDamage", &P::playerDamage)
      .field("RenderersToDisableOnEnterVehicle", &P::RenderersToDisableOnEnterVehicle)
      .field("componentsToShiftWhenEnterExitVehicle", &P::componentsToShiftWhenEnterExitVehicle)
      .field("objectsToShiftOnEnterExitVehicle", &P::objectsToShiftOnEnterExitVehicle)
      .message(protocol::ISpawned.name, &P::ISpawnedCall)
      .message(protocol::SyncWeaponsRPC.name, &P::SyncWeaponsRPC)
      .message(protocol::SetOnVehicle.name, &P::SetOnVehicleCall)
      .message(protocol::TeleportPosition.name, &P::TeleportPositionCall)
      .message(protocol::HideBody.name, &P::HideBodyCall);
}
PLATFORM_COMPONENT(PlayerNetworkController);

// ---- creation

bool PlayerNetworkController::RunHere() const {
  // A character placed in a scene belongs to no player: no client runs it, every client only shows it.
  return !view_ || (view_->isMine() && !view_->isSceneView());
}

void PlayerNetworkController::Awake() {
  // RunHere reads view_, so the view has to be fetched before the question of ownership is asked.
  view_ = GetComponent<platform::net::NetworkView>();
  playerIsOurs = RunHere();
  // Players far from this one or turned away from him may see him less often.
  if (playerIsOurs && view_) platform::net::Network::Of(world()).client().ThinFarAway(view_->viewID);
  // Taken before the copies are set up, because CreateOwnCopy destroys headLookController and the
  // animation could no longer be reached through it. KnowStreamNames needs it as well.
  if (headLookController) bodyAnimation_ = headLookController->GetComponent<platform::Animation>();
  KnowStreamNames();
  if (playerIsOurs) CreateOwnCopy();
  else CreateOtherCopy();
}

void PlayerNetworkController::KnowStreamNames() {
  // Every copy is made from the owner's template, so every end lists the same names in the same order.
  for (const char* word : kStreamWords) streamNames_.Add(word);
  if (bodyAnimation_)
    for (const auto& clip : bodyAnimation_->clips) streamNames_.Add(clip.name);
  if (thirdPersonWeapons)
    for (int i = 0; i < thirdPersonWeapons->childCount(); ++i)
      streamNames_.Add(thirdPersonWeapons->GetChild(i).gameObject().name());
}

// Strips the owner's copy: the listed objects are only switched off, while the listed scripts and
// the head look are destroyed for good.
void PlayerNetworkController::CreateOwnCopy() {
  for (auto& object : localObjectsToDeactivate)
    if (object) object->SetActive(false);
  for (auto& script : localScriptsToDeactivate)
    if (script) world().Destroy(*script);
  if (headLookController) world().Destroy(*headLookController);
  // Gun game gives no spawn protection. Clearing the timer matters as much as clearing the flag,
  // since OwnerFrame derives the flag from the timer.
  if (room::IsMode(world(), protocol::mode::GunGame)) {
    IsSpawnProtected = false;
    SpawnProtectionTimer = 0;
  }
  // Sent last, when this copy has been set up.
  if (view_) protocol::ISpawned.Send(*view_);
}

// Turns the character into a display of someone else's player: vehicle detection and the weapons
// under the WeaponManager are switched off, and the stream's targets are given starting values.
void PlayerNetworkController::CreateOtherCopy() {
  if (auto ray = GetComponentInChildren<VehicleDetector>(true)) ray->SetEnabled(false);
  if (auto inventory = GetComponentInChildren<WeaponManager>(true)) {
    auto& weapons = inventory->transform();
    for (int i = 0; i < weapons.childCount(); ++i) weapons.GetChild(i).gameObject().SetActive(false);
  }
  // The hit boxes join the objects shifted on entering or leaving a vehicle, so they need not be
  // listed in the template.
  if (playerDamage)
    for (const auto& part : playerDamage->hitBoxes)
      if (part.box) objectsToShiftOnEnterExitVehicle.emplace_back(&part.box->gameObject());
  for (auto& object : remoteObjectsToDeactivate)
    if (object) object->SetActive(false);
  for (auto& script : remoteScriptsToDeactivate)
    if (script) world().Destroy(*script);
  gameObject().SetTag(kRemoteTag);
  // Comes after the remote list, so a look target switched off there is switched on again.
  if (lookTarget && !lookTarget->gameObject().activeSelf()) lookTarget->gameObject().SetActive(true);
  // Until the owner's first state arrives the copy stays where it was created.
  correctPlayerPos = transform().position();
  correctPlayerRot = transform().rotation();
  if (lookTarget) {
    lookTargetPos = lookTarget->position();
    lookTargetRot = lookTarget->rotation();
  }
}

// ---- first frame

void PlayerNetworkController::Start() {
  rmm = RoomMultiplayerMenu::instance.get();
  // OnDestroy takes this entry out again; the two must stay paired or the shared list would
  // collect dead characters.
  if (auto resources = GameResources::instance.get()) resources->PlayerActors.push_back(Self<PlayerNetworkController>());
  IgnoreOwnBody();
  PassSpawnBarriers();
}

void PlayerNetworkController::IgnoreOwnBody() {
  // The character's body parts sit inside its own collider, which must not push itself out of them.
  if (auto own = GetComponent<platform::CharacterController>())
    world().system<platform::PhysicsWorld>().IgnoreCollision(*own, transform());
}

// Lets the character walk through spawn barriers: all of them in DM, only those of the owner's
// team in TDM. In other modes the method leaves before collecting any.
void PlayerNetworkController::PassSpawnBarriers() {
  std::string mode = room::GameMode(world());
  bool dm = mode == protocol::mode::DM;
  if (!dm && mode != protocol::mode::TDM) return;
  std::string ownerTeam;
  // If the owner is not found or has no team name, ownerTeam stays empty and in TDM only barriers
  // with an empty Team match.
  if (const auto* owner = platform::net::Network::Of(world()).Player(view_ ? view_->owner() : platform::PlayerId{}))
    ownerTeam = owner->properties.Get<std::string>(protocol::player::TeamName).value_or("");
  for (const auto& barrier : world().FindObjectsOfType<SpawnProtection>())
    if (dm || barrier->Team == ownerTeam)
      if (auto collider = barrier->GetComponent<platform::Collider>()) ProtectionColliders.push_back(collider);
  auto own = GetComponent<platform::CharacterController>();
  if (!own) return;
  auto& physics = world().system<platform::PhysicsWorld>();
  for (const auto& barrier : ProtectionColliders)
    if (barrier) physics.IgnoreCollision(*own, *barrier);
}

// ---- every frame

void PlayerNetworkController::Update() {
  // Asked anew each frame, so a change of the view's ownership switches the branch taken here. The
  // setup done in Awake is not repeated.
  playerIsOurs = RunHere();
  if (playerIsOurs) OwnerFrame();
  else OtherFrame();
}

void PlayerNetworkController::OwnerFrame() {
  float dt = world().time().deltaTime();
  if (view_) platform::net::Network::Of(world()).client().SetFocus(transform().position(), transform().forward());
  // The timer is the source and IsSpawnProtected follows from it each frame, so setting the flag
  // alone lasts no longer than the next frame. With 0.01 seconds left and a frame of 0.02, the
  // timer reaches -0.01 and is put back to 0.
  SpawnProtectionTimer -= dt;
  if (SpawnProtectionTimer <= 0) {
    IsSpawnProtected = false;
    SpawnProtectionTimer = 0;
  } else {
    IsSpawnProtected = true;
  }
  // Only the position follows the vehicle; the character keeps its own rotation.
  if (CurrentVehicle) transform().SetPosition(CurrentVehicle->position());
  // Counts up without limit here, giving the time since it was last set back.
  vehicleTransitionTimer += dt;
}

void PlayerNetworkController::OnGUI() {
  if (!playerIsOurs || !IsSpawnProtected) return;
  float width = static_cast<float>(platform::gui::ScreenWidth());
  float height = static_cast<float>(platform::gui::ScreenHeight());
  // On a 1280 by 720 screen the label starts at 5, 682 and is 1275 wide.
  platform::gui::Label({kLabelLeft, height - kLabelRaise, width - kLabelLeft, kLabelHeight}, kSpawnProtectionLabel);
}

void PlayerNetworkController::OnDestroy() {
  PlayerSync::RemoveToList(viewID());
  // Entries that have already gone empty are swept out along with this one.
  if (auto resources = GameResources::instance.get())
    std::erase_if(resources->PlayerActors,
                  [this](const platform::Ref<PlayerNetworkController>& actor) { return !actor || actor.get() == this; });
}

// ---- the state stream

void PlayerNetworkController::OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) {
  // Reading does not depend on playerIsOurs, but a client that does not run the character writes
  // nothing, so it never sends its smoothed copy as the truth.
  if (!stream.isWriting()) ReadState(stream, info);
  else if (playerIsOurs) WriteState(stream);
}

// Writes eleven values whose order is the format: position, rotation, name, look offset, look
// turn, five encoded names and the protection flag. ReadState takes them in the same order, so a
// new value must be added at both ends and counted in kStreamValues.
void PlayerNetworkController::WriteState(platform::net::Stream& stream) {
  const platform::Transform& root = transform();
  stream.SendNext(root.position());
  stream.SendNext(root.rotation());
  stream.SendNext(gameObject().name());
  // The look as the character holds it: it changes only when the player looks up or down.
  platform::quat toRoot = glm::inverse(root.rotation());
  // The offset is turned into the root's own frame. If the root has made a half turn about y and
  // the target lies at (0, 1.5, -2) from it in the world, (0, 1.5, 2) is sent, the same as without
  // the turn. A missing target sends zero and identity, which the reader resolves to the root's
  // own pose.
  stream.SendNext(lookTarget ? toRoot * (lookTarget->position() - root.position()) : platform::vec3(0));
  stream.SendNext(lookTarget ? toRoot * lookTarget->rotation() : platform::kIdentity);
  auto sendName = [&](const std::string& name) { stream.SendNext(streamNames_.Encode(name)); };
  // The local player's team is the right one here because only the owner's copy writes.
  sendName(room::LocalTeamName(world()));
  const CharacterAnimation* body = characterAnimation.get();
  // Without a body animation empty names are sent; the empty string is among the known stream
  // words.
  sendName(body ? body->animationSyncHelper : std::string());
  sendName(body ? body->animationForHands : std::string());
  sendName(body ? body->activeWeapon : std::string());
  sendName(body ? body->animationType : std::string());
  stream.SendNext(IsSpawnProtected);
}

// Reads into locals first and touches the members only after all checks have passed, so a rejected
// update leaves the last good state in place.
void PlayerNetworkController::ReadState(platform::net::Stream& stream, const platform::CallInfo& info) {
  platform::vec3 position, lookOffset;
  platform::quat rotation, lookTurn;
  std::string name;
  std::optional<std::string> team, body, hands, weapon, kind;
  bool protectedNow = true;
  // Returns false both when no value could be received and when the value decodes to no known
  // name.
  auto named = [&](std::optional<std::string>& out) {
    platform::Value v;
    if (stream.ReceiveNext(v)) out = streamNames_.Decode(v);
    return out.has_value();
  };
  // A malformed update from the owner is dropped whole: every value or none.
  bool whole = stream.Count() >= kStreamValues && stream.ReceiveNext(position) && stream.ReceiveNext(rotation) &&
               stream.ReceiveNext(name) && stream.ReceiveNext(lookOffset) && stream.ReceiveNext(lookTurn) &&
               named(team) && named(body) && named(hands) && named(weapon) && named(kind) &&
               stream.ReceiveNext(protectedNow);
  // The order of the tests matters: if a read failed, the vectors and rotations may hold nothing
  // meaningful, and the short circuit keeps them from being examined. Usable also normalises the
  // rotations, which the calculations below rely on.
  if (!whole || !Finite(position) || !Finite(lookOffset) || !Usable(rotation) || !Usable(lookTurn)) {
    // One line for a run of bad updates, not one per update.
    if (!reportedBadState_)
      world().log().Error("PlayerNetworkController: dropped a malformed state update of view " +
                          std::to_string(viewID()) + " from actor " + std::to_string(info.sender.actor));
    // Stays set until a good update clears it, so a later run of bad ones is logged once more.
    reportedBadState_ = true;
    return;
  }
  // Reverses the owner's calculation: with the root at (10, 0, 0) after a half turn about y, the
  // offset (0, 1.5, 2) becomes the world point (10, 1.5, -2).
  platform::vec3 lookPosition = position + rotation * lookOffset;
  platform::quat lookRotation = rotation * lookTurn;
  reportedBadState_ = false;
  // A late joiner sees everyone where they are at once, not gliding from where their copies were made.
  if (!heardFromOwner_) {
    // The root goes first: if the look target hangs below it, moving the root afterwards would
    // carry the target away from its place.
    transform().SetPositionAndRotation(position, rotation);
    if (lookTarget) lookTarget->SetPositionAndRotation(lookPosition, lookRotation);
    heardFromOwner_ = true;
  }
  // After the first update the transform is not moved here; the new pose is only stored as the
  // target to reach.
  correctPlayerPos = position;
  correctPlayerRot = rotation;
  PlayerName = std::move(name);
  lookTargetPos = lookPosition;
  lookTargetRot = lookRotation;
  // The optionals can be dereferenced unchecked because whole is true only if each of them was
  // filled.
  playerTeam = std::move(*team);
  currentAnimation = std::move(*body);
  blendedAnimation = std::move(*hands);
  currentWeaponName = std::move(*weapon);
  animType = std::move(*kind);
  IsSpawnProtected = protectedNow;
}

}  // namespace game
