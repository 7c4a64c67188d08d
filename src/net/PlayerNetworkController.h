#pragma once
// A player character in a room: one networked object, instantiated by its owner and copied on every other
// client. The owner's copy counts down the spawn protection and writes the character's state into its stream;
// the other copies follow that state smoothly, play the body's animations, show the weapon in hand and apply
// the rules of teams for damage and nameplates. It also relays the owner's shots to the other copies and
// seats the character in vehicles.

#include <string>
#include <vector>

#include "net/StreamNames.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/net/network_view.h"
#include "platform/presentation.h"

namespace platform {
class Animation;
class Collider;
}  // namespace platform

namespace game {

class CharacterAnimation;
class DrawPlayerName;
class PlayerDamage;
class RoomMultiplayerMenu;

// Playback speeds of the movement animation by kind.
class AnimationSpeed {
 public:
  float walkSpeed = 1;
  float runSpeed = 1;
  float crouchSpeed = 1;
  float proneSpeed = 1;
  static void Describe(platform::TypeInfo<AnimationSpeed>& t);
};

class PlayerNetworkController : public platform::Behaviour, public platform::net::StreamObserver {
 public:
  static constexpr float kSpawnProtectionSeconds = 5;
  static constexpr float kFollowRate = 8;       // of the remaining distance per second
  static constexpr int kSeatHiddenChild = 3;    // the root's child hidden on other copies while seated
  static constexpr int kStreamValues = 11;
  static constexpr const char* kNoHandsAnimation = "Null";
  static constexpr const char* kRemoteTag = "Remote";
  static constexpr const char* kVehicleTag = "Metal";
  static constexpr const char* kSpawnProtectionLabel = "<size=32><color=yellow>SPAWN PROTECTION ACTIVE</color></size>";

  // Set by the character template.
  std::vector<platform::Ref<platform::GameObject>> localObjectsToDeactivate;  // hidden on the owner's copy
  std::vector<platform::Ref<platform::Behaviour>> localScriptsToDeactivate;   // destroyed on the owner's copy
  std::vector<platform::Ref<platform::GameObject>> remoteObjectsToDeactivate;
  std::vector<platform::Ref<platform::Behaviour>> remoteScriptsToDeactivate;
  // The body model's look-at component: destroyed on the owner's copy; on the others the animation player
  // on its object plays the body animations.
  platform::Ref<platform::Behaviour> headLookController;
  platform::Ref<platform::Transform> lookTarget;  // the point the head looks at
  // The bones the hands clips are limited to, so the legs keep walking under a reload or a shot.
  platform::Ref<platform::Transform> shoulderR;
  platform::Ref<platform::Transform> shoulderL;
  platform::Ref<CharacterAnimation> characterAnimation;
  AnimationSpeed animationSpeed;
  platform::Ref<platform::Transform> thirdPersonWeapons;  // one child per weapon, named after it
  platform::Ref<DrawPlayerName> drawPlayerName;
  platform::Ref<PlayerDamage> playerDamage;
  std::vector<platform::Ref<platform::MeshRenderer>> RenderersToDisableOnEnterVehicle;
  std::vector<platform::Ref<platform::Behaviour>> componentsToShiftWhenEnterExitVehicle;
  std::vector<platform::Ref<platform::GameObject>> objectsToShiftOnEnterExitVehicle;  // hit boxes join on other copies

  bool IsSpawnProtected = true;  // streamed from the owner
  float SpawnProtectionTimer = kSpawnProtectionSeconds;
  bool playerIsOurs = false;
  platform::Ref<RoomMultiplayerMenu> rmm;
  std::vector<platform::Ref<platform::Collider>> ProtectionColliders;  // barriers this character passes through
  platform::Ref<platform::Transform> CurrentVehicle;
  float vehicleTransitionTimer = 0;  // seconds since the last vehicle exit, on the owner's copy
  platform::Ref<platform::GameObject> currentActiveWeapon;

  // What the owner streams, as the other copies last received it.
  platform::vec3 correctPlayerPos{0, -100, 0};
  platform::quat correctPlayerRot = platform::kIdentity;
  platform::vec3 lookTargetPos{0};
  platform::quat lookTargetRot = platform::kIdentity;
  std::string PlayerName;
  std::string playerTeam;
  std::string currentAnimation;
  std::string blendedAnimation;
  std::string currentWeaponName;
  std::string animType;

  // What plays or shows now on the other copies.
  std::string MovementAnimation;
  std::string currentBlendedAnimation;
  std::string prevWeap;
  std::vector<std::string> mixedAnimations;  // hands animations already set up

  static void Describe(platform::TypeInfo<PlayerNetworkController>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) override;

  // The owner's shots, relayed to the other copies' third-person weapon.
  void syncMachineGun(float errorAngle);
  void syncShotGun(int fractions);
  void syncGrenadeLauncher(float initialSpeed);
  void syncKnife();

  // Seats the character in the vehicle with that view (also run locally for players already seated when
  // this client joined).
  void SetOnVehicle(int viewID);
  // Unseats the character at newPos.
  void TeleportPosition(platform::vec3 newPos);
  void HideBody();

  // The remote calls; each is taken only from the character's owner.
  void ISpawnedCall(const platform::CallInfo& info);
  void SyncWeaponsRPC(std::string functionName, float Value, const platform::CallInfo& info);
  void SetOnVehicleCall(int viewID, const platform::CallInfo& info);
  void TeleportPositionCall(platform::vec3 newPos, const platform::CallInfo& info);
  void HideBodyCall(const platform::CallInfo& info);

  int viewID() const { return view_ ? view_->viewID : 0; }

 private:
  bool RunHere() const;
  // The names the stream sends as their places: the same list on every copy.
  void KnowStreamNames();
  void CreateOwnCopy();
  void CreateOtherCopy();
  void IgnoreOwnBody();
  void PassSpawnBarriers();
  void OwnerFrame();
  void OtherFrame();
  void Follow();
  void ApplyTeamRules();
  void PlayMovementAnimation();
  void PlayHandsAnimation();
  // The hands clip to play: the owner's, or at rest the pose of the weapon in hand.
  std::string HandsClip() const;
  void ShowWeaponInHand();
  void WriteState(platform::net::Stream& stream);
  void ReadState(platform::net::Stream& stream, const platform::CallInfo& info);
  bool FromOwner(const char* call, const platform::CallInfo& info) const;
  // Rapid shots travel lossy; a grenade or a stab is sent reliably.
  void RelayShot(const char* kind, float value, bool rapid = false);
  platform::GameObject* SeatHiddenChild() const;
  // The body renderers and the seat-shifted objects.
  void SetBodyShown(bool shown);
  // The character's collider and body, and on the owner's copy the components a seat switches off.
  void SetSeatedControls(bool seated);

  platform::Ref<platform::net::NetworkView> view_;
  platform::Ref<platform::Animation> bodyAnimation_;
  StreamNames streamNames_;
  bool reportedBadState_ = false;
  bool heardFromOwner_ = false;  // a copy is put where its owner is on the first state, then follows
};

}  // namespace game
