/*
 * Handles a hit in two steps: a sending method passes the damage through the network view, and the
 * handler that receives it lowers this copy's health. On the killing hit the handler leaves a
 * ragdoll and then splits by client: the victim's own copy counts the death and starts the
 * removal, while a replica on the killer's client credits the kill. The three handlers share
 * weKilled, which lets a character go only once. Awake must find the view before anything asks
 * whose copy this is. Update fades the values that OnGUI draws with.
 */
#include "player/PlayerDamage.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/text_format.h"
#include "platform/ui/gui.h"
#include "player/HitBox.h"
#include "player/RagdollPose.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleDetector.h"

namespace game {

namespace {

using platform::net::Network;
namespace message = protocol::message;

// Damage as a peer sent it, kept from healing the player or breaking the health.
float Sane(float damage) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also becomes
  // 0. Infinity is cut to the largest float below, which keeps the health finite after the
  // subtraction.
  if (!(damage >= 0)) return 0;
  return std::min(damage, std::numeric_limits<float>::max());
}

std::string Actor(platform::PlayerId p) { return std::to_string(p.actor); }

}  // namespace

void PlayerDamage::HitBoxes::Describe(platform::TypeInfo<HitBoxes>& t) {
  t.field("box", &HitBoxes::box).field("damage", &HitBoxes::damage);
}

// SwapTeams is the local request and DoSwapTeams the remote call it sends; the handlers are
// registered under the same protocol names that the senders use.
void PlayerDamage::Describe(platform::TypeInfo<PlayerDamage>& t) {
  t.field("guiSKin", &PlayerDamage::guiSKin)
      .field("hp", &PlayerDamage::hp)
      .field("ragdoll", &PlayerDamage::ragdoll)
      .field("bloodyScreen", &PlayerDamage::bloodyScreen)
      .field("hitMarkTexture", &PlayerDamage::hitMarkTexture)
      .field("hitBoxes", &PlayerDamage::hitBoxes)
      .field("disableDamage", &PlayerDamage::disableDamage)
      .message(message::SwapTeams, &PlayerDamage::SwapTeams)
      .message(protocol::DoDamage.name, &PlayerDamage::DoDamage)
      .message(protocol::AiDoDamage.name, &PlayerDamage::AiDoDamage)
      .message(protocol::DoSwapTeams.name, &PlayerDamage::DoSwapTeams);
}
PLATFORM_COMPONENT(PlayerDamage);

// ---- creation and every frame

void PlayerDamage::Awake() {
  currentHp = hp;
  // The view may sit on a parent. It is looked up before IsMine, which takes a copy without a view
  // for the local player's.
  view_ = GetComponentInParent<platform::net::NetworkView>(true);
  if (IsMine()) {
    instance = Self<PlayerDamage>();
    // Stored before any shake, as the rotation that the camera returns to afterwards.
    if (auto camera = OwnCamera()) camDefaultRotation = camera->transform().localRotation();
    // A player cannot hit himself.
    for (const auto& entry : hitBoxes)
      if (entry.box) world().Destroy(*entry.box);
    // The colliders are being destroyed, so the entries go too and Start finds none to work on.
    hitBoxes.clear();
    return;
  }
  // On a replica each body part becomes a solid target that knows its own bonus and reports to
  // this component.
  for (const auto& entry : hitBoxes) {
    if (!entry.box) continue;
    auto& part = entry.box->gameObject().AddComponent<HitBox>();
    part.maxDamage = entry.damage;
    part.playerDamage = Self<PlayerDamage>();
    entry.box->isTrigger = false;
  }
}

void PlayerDamage::Start() {
  rmm = RoomMultiplayerMenu::instance.get();
  if (rmm) networkObject = platform::Ref<platform::GameObject>(rmm->gameObject());
  // The solid body parts of another player's copy are no obstacle to that copy's own controller.
  auto& physics = world().system<platform::PhysicsWorld>();
  for (const auto& entry : hitBoxes)
    if (entry.box) physics.IgnoreCollision(*entry.box, Character().transform());
}

void PlayerDamage::Update() {
  float dt = world().time().deltaTime();
  // Each value loses a share of itself per frame: at 0.02 s a value of 2 drops by 4% to 1.92. The
  // clamp makes a frame longer than half a second end at 0 instead of overshooting below it.
  float fade = std::clamp(2 * dt, 0.0f, 1.0f);
  for (float* value : {&fadeValueC, &fadeValue, &fadeValueB}) *value -= *value * fade;
  // Empty until the first shake, so the camera is left alone until then. Afterwards it is eased
  // toward the target in every frame, which also brings it back to rest.
  if (!camRot) return;
  if (auto camera = OwnCamera())
    camera->transform().SetLocalRotation(platform::math::Slerp(camera->transform().localRotation(), *camRot, 15 * dt));
}

void PlayerDamage::OnGUI() {
  namespace gui = platform::gui;
  // What this pass sets is put back for the components that draw after it; the skin changes only for one's own.
  std::optional<platform::gui::GUISkin> skinBefore;
  platform::Color colorBefore = gui::color();
  int depthBefore = gui::depth();
  int width = gui::ScreenWidth(), height = gui::ScreenHeight();
  bool mine = IsMine();
  if (mine) {
    skinBefore = gui::skin();
    gui::SetSkin(guiSKin);
    gui::SetDepth(10);
    if (bloodyScreen) {
      gui::SetColor({1, 1, 1, fadeValueB});
      gui::DrawTexture({0, 0, static_cast<float>(width), static_cast<float>(height)}, bloodyScreen);
    }
    if (rmm && rmm->healthText) rmm->healthText->text = ": " + std::to_string(static_cast<int>(ShownHealth()));
  }
  if (hitMarkTexture) {
    // A fifteenth of the screen height, made even so that half of it is a whole number of pixels:
    // a height of 1095 gives 73, drawn as 74 with 37 on each side of the centre.
    int side = height / 15;
    if (side % 2 != 0) ++side;
    gui::SetColor({1, 1, 1, mine ? fadeValueC : fadeValue});
    gui::DrawTexture({static_cast<float>(width / 2 - side / 2), static_cast<float>(height / 2 - side / 2),
                      static_cast<float>(side), static_cast<float>(side)},
                     hitMarkTexture);
  }
  gui::SetColor(colorBefore);
  gui::SetDepth(depthBefore);
  if (skinBefore) gui::SetSkin(*skinBefore);
}

// ---- sending damage

void PlayerDamage::TotalDamage(float damage) { TotalDamage(damage, Network::Of(world()).LocalPlayer()); }

void PlayerDamage::TotalDamage(float damage, platform::PlayerId damager) {
  // The health is not touched here; it changes when the message reaches DoDamage. The marker
  // lights only on the client that sends the hit.
  if (disableDamage || !view_) return;
  fadeValue = 2;
  protocol::DoDamage.Send(*view_, damage, damager);
}

void PlayerDamage::ICEDoDamage(float damage) {
  // disableDamage does not hold back a bot's damage.
  if (!view_) return;
  fadeValue = 2;
  protocol::AiDoDamage.Send(*view_, damage);
}

void PlayerDamage::ApplyFallDamage(float damage) {
  // Only the owner reports a fall. Replicas stay silent, otherwise one fall would be sent by
  // several clients.
  if (!view_ || !IsMine()) return;
  // Leaving a vehicle is no fall.
  if (auto network = Character().GetComponent<PlayerNetworkController>(); network && network->vehicleTransitionTimer <= 1)
    return;
  // Naming the local player as the damager is what makes DoDamage treat the death as a fall and
  // not as someone's kill.
  protocol::DoDamage.Send(*view_, damage, Network::Of(world()).LocalPlayer());
}

void PlayerDamage::SwapTeams() {
  if (view_) protocol::DoSwapTeams.Send(*view_);
}

// ---- receiving it, on every copy

void PlayerDamage::DoDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info) {
  // A player's own client also reports its death by another's hit that it checked (a destroyed vehicle).
  if (info.sender != damager && !FromOwner(info))
    return world().log().Error("PlayerDamage: dropped \"DoDamage\" from player " + Actor(info.sender) +
                               " in the name of player " + Actor(damager));
  damage = Sane(damage);
  // Once weKilled is set, late hits end here, so one death yields one ragdoll and one count.
  if (IsSpawnProtected() || weKilled) return;
  bool mine = IsMine();
  // Must come before the death below: Shake stops this component's routines and would cancel a
  // removal already started.
  if (mine && currentHp > 0) Shake();
  fadeValueB = 2;
  // From 100, hits of 60 and 50 leave 40 and then -10, and the second one goes on to the death.
  currentHp -= damage;
  if (currentHp >= 0) return;

  // Null when no ragdoll is set, so the uses of the body below check it; the death is counted all
  // the same.
  platform::GameObject* body = SpawnRagdoll(true);
  bool byUs = Network::Of(world()).IsLocal(damager);
  if (mine) {
    CountOwnDeath(body);
    // A fall or the player's own explosion.
    if (byUs && networkObject) networkObject->SendMessage(message::PlayerFellDown, Network::Of(world()).client().NickName());
  } else {
    if (body) body->SendMessage(message::clearCamera);
    if (byUs) CreditKill();
  }
  // Replaces the negative rest, so the health display does not show less than zero.
  currentHp = 0;
  weKilled = true;
}

void PlayerDamage::AiDoDamage(float damage, const platform::CallInfo& info) {
  // The master runs the bots; a player's own client reports the bot hits it took.
  if (info.sender != Network::Of(world()).MasterClient() && !FromOwner(info))
    return world().log().Error("PlayerDamage: dropped \"AiDoDamage\" from player " + Actor(info.sender));
  damage = Sane(damage);
  // The same gate as in DoDamage: whichever kind of damage kills first closes it for both.
  if (IsSpawnProtected() || weKilled) return;
  bool mine = IsMine();
  if (mine && currentHp > 0) {
    Shake();
    fadeValueB = 2;
  }
  float before = currentHp;
  currentHp -= damage;
  if (before <= 0 || currentHp > 0) return;

  platform::GameObject* body = SpawnRagdoll(true);
  // Bots aiming at this character let go of it on every copy, before the owner removes it from the
  // network.
  for (const auto& bot : world().FindObjectsOfType<MultiplayerAi>(true))
    if (bot->objectToAttack.get() == &Character()) bot->objectToAttack = nullptr;
  if (mine) {
    CountOwnDeath(body);
    if (networkObject) networkObject->SendMessage(message::PlayedDiedByAi, Network::Of(world()).client().NickName());
  } else if (body) {
    body->SendMessage(message::clearCamera);
  }
  currentHp = 0;
  weKilled = true;
}

void PlayerDamage::DoSwapTeams(const platform::CallInfo& info) {
  if (!FromOwner(info))
    return world().log().Error("PlayerDamage: dropped \"DoSwapTeams\" from player " + Actor(info.sender));
  // The character is on its way out; nothing more may kill it.
  if (weKilled) return;
  // Set ahead of the ragdoll and the removal, so a hit arriving while the character leaves finds
  // it closed.
  weKilled = true;
  platform::GameObject* body = SpawnRagdoll(false);
  if (IsMine()) {
    if (body) body->SendMessage(message::RespawnAfter);
    // No death is counted for a swap, and the character stays visible until it goes, so there is
    // nothing to wait for.
    StartRoutine(Removal(0));
  } else if (body) {
    body->SendMessage(message::clearCamera);
  }
}

// ---- death

platform::GameObject* PlayerDamage::SpawnRagdoll(bool hideBody) {
  platform::Transform& root = Character().transform();
  // Only the children are switched off; the character's root object stays active until Removal
  // destroys it.
  if (hideBody)
    for (int i = 0; i < root.childCount(); ++i) root.GetChild(i).gameObject().SetActive(false);
  if (!ragdoll) {
    world().log().Error("PlayerDamage: \"" + Character().name() + "\" has no ragdoll");
    return nullptr;
  }
  platform::GameObject& body = world().Instantiate(*ragdoll, root.position(), root.rotation());
  auto controller = Character().GetComponent<platform::CharacterController>();
  // The ragdoll carries on at the character's speed, or starts at rest if there is no controller.
  TakePoseOf(body, root, controller ? controller->velocity() : platform::vec3(0));
  return &body;
}

void PlayerDamage::CountOwnDeath(platform::GameObject* body) {
  if (body) body->SendMessage(message::RespawnAfter);
  room::RaiseLocalCounter(world(), protocol::player::Deaths);
  if (Account* account = Authentication::ActiveAccount()) account->deaths(account->deaths() + 1);
  // The short wait leaves the hidden character in place for 0.2 seconds before it is destroyed for
  // everyone.
  StartRoutine(Removal(0.2f));
}

void PlayerDamage::CreditKill() {
  // Runs on the victim's replica. The view exists here, because IsMine is true without one and
  // DoDamage then takes the other branch.
  Network& network = Network::Of(world());
  // The victim's player name, which its character carries once its copy is named after it.
  const auto* victim = network.Player(view_->owner());
  if (networkObject) networkObject->SendMessage(message::AddKillNotification, victim ? victim->nickname : Character().name());
  room::RaiseLocalCounter(world(), protocol::player::Kills);
  if (Account* account = Authentication::ActiveAccount()) account->kills(account->kills() + 1);
  auto resources = GameResources::instance.get();
  // Without the resources the reward shown is 0 and none is granted.
  float exp = resources ? resources->ExpForKill : 0;
  if (rmm && rmm->expText) {
    rmm->expText->text = "+" + platform::text::Float(exp) + " exp";
    rmm->expText->gameObject().SetActive(true);
  }
  if (resources) resources->GetExp(exp);
  if (!rmm) return;
  // The killer's team scores; a name that matches neither team raises no score.
  std::string team = room::LocalTeamName(world());
  if (team == rmm->team_1.teamName) room::RaiseRoomScore(world(), protocol::room::Team1Score);
  else if (team == rmm->team_2.teamName) room::RaiseRoomScore(world(), protocol::room::Team2Score);
}

// Started only on the owner's copy. The spectator manager is told and the vehicle released before
// the wait, while the character still exists; the network destroy comes last because it takes this
// component's character away.
platform::Routine PlayerDamage::Removal(float delay) {
  if (auto spectators = WaveHumanSpectatorManager::instance.get()) spectators->PlayerDied(Character());
  if (auto detector = VehicleDetector::instance.get(); detector && detector->CurrentVehicle) {
    platform::GameObject& vehicle = detector->CurrentVehicle->gameObject();
    if (auto car = vehicle.GetComponent<VehicleBehaviour>()) car->IsBeingDriven = false;
    if (auto helicopter = vehicle.GetComponent<HelicopterBehaviour>()) helicopter->IsBeingDriven = false;
  }
  co_await platform::WaitForSeconds(delay);
  Network::Of(world()).Destroy(Character());
}

// ---- the camera shake

void PlayerDamage::Shake() {
  // An earlier shake still waiting to restore the rest rotation would otherwise cut the new one
  // short.
  StopAllRoutines();
  StartRoutine(CameraShake());
}

platform::Routine PlayerDamage::CameraShake() {
  auto& random = world().random();
  float pitch = static_cast<float>(random.Range(-10, 10));
  float yaw = static_cast<float>(random.Range(-10, 10));
  // Only the target is set here, up to 10 degrees off on two axes; Update does the turning. After
  // 0.1 seconds the target becomes the rest rotation.
  camRot = platform::math::Euler(pitch, yaw, 0);
  co_await platform::WaitForSeconds(0.1f);
  camRot = camDefaultRotation;
}

// ---- who this copy is

float PlayerDamage::ShownHealth() const {
  auto display = AmmoDisplay::instance.get();
  // The vehicle's health is shown only while the display is in vehicle mode and has a vehicle; a
  // vehicle without VehicleDamage falls back to the player's own health.
  if (!display || display->mode != AmmoDisplayMode::Vehicle || !display->CurrentVehicle) return currentHp;
  auto vehicle = display->CurrentVehicle->GetComponent<VehicleDamage>();
  return vehicle ? vehicle->Health : currentHp;
}

// A copy without a network view counts as the local player's.
bool PlayerDamage::IsMine() const { return !view_ || view_->isMine(); }

// False without a view, so a handler cannot take the sender for the owner by default.
bool PlayerDamage::FromOwner(const platform::CallInfo& info) const { return view_ && info.sender == view_->owner(); }

bool PlayerDamage::IsSpawnProtected() const {
  auto network = Character().GetComponent<PlayerNetworkController>();
  return network && network->IsSpawnProtected;
}

// The object that holds the view stands for the whole character, even when this component sits on
// a child of it.
platform::GameObject& PlayerDamage::Character() const { return view_ ? view_->gameObject() : gameObject(); }

platform::Ref<platform::Camera> PlayerDamage::OwnCamera() const {
  return Character().GetComponentInChildren<platform::Camera>(true);
}

}  // namespace game
