#pragma once
// A networked bot or zombie. The master client created it, owns its view and runs its brain every physics
// step: it targets the nearest living player of the room, chases, strikes in melee or fires bursts that
// every client plays, and flinches once per life. Its position, rotation and clip travel in the view's
// stream, which every other client follows. Damage reaches every copy from the shooter's client; the
// shooter's client counts the kill and the owner replaces the dead bot by a networked ragdoll in its skin.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/Clip.h"
#include "net/StreamNames.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/net/network_view.h"
#include "platform/routine.h"
#include "platform/value.h"

namespace platform {
class CharacterController;
}  // namespace platform

namespace game {

class PlayerNetworkController;
class WeaponSync;

class MultiplayerAi : public platform::Behaviour, public platform::net::StreamObserver {
 public:
  enum class AiStates { Idle = 0, Attack = 1, nul = 2 };

  int health = 100;  // every client keeps its own copy
  int damage = 0;    // one melee hit
  bool usesGuns = false;
  int bulletsPerSpree = 3;
  bool patrols = false;
  float aggroSoundDistance = 0;
  bool run = false;
  float runSpeed = 5;
  float distanceToWalk = 10;
  int distanceToNextPatrolPoint = 0;
  int killMoneyReward = 100;
  int killXpReward = 10;
  int killHeadshotMoneyReward = 100;
  int killHeadshotXpReward = 10;
  float soundVolume = 1;
  std::vector<platform::Ref<platform::AudioClip>> attackSounds;
  std::vector<platform::Ref<platform::AudioClip>> aggroSounds;
  platform::Ref<platform::AudioClip> hitReactSound;
  platform::Ref<platform::Template> ragdoll;  // made over the network by its name
  std::vector<Clip> clips;                    // "Run", "React" and, armed, "Reload"
  std::vector<WalkClip> walkClips;
  std::vector<AttackClip> attackClips;
  platform::Ref<platform::Animation> animation;

  AiStates state = AiStates::Idle;
  platform::Ref<platform::GameObject> objectToAttack;
  platform::Ref<platform::GameObject> lastGo;
  float defaultSpeed = 0;
  float orignStopDist = 0;
  std::optional<WalkClip> walkClip;  // drawn once per life
  float secondsToDoAttack = 0;
  bool isAttacking = false;
  bool reactedOnce = false;
  bool once = false;  // the chase cry was voiced
  platform::Ref<platform::AudioClip> attackSound;
  platform::Ref<platform::AudioClip> aggroSound;
  platform::vec3 realPosition = NoPosition();
  platform::Ref<platform::NavMeshAgent> agent;
  // Off, every step looks its target's controller and body up again and its final revision measures every
  // player again: the plain path, which tests hold the remembering one to.
  bool remembers = true;

  static void Describe(platform::TypeInfo<MultiplayerAi>& t);
  void Awake() override;
  void FixedUpdate() override;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) override;
  // Within this many metres of a player's character a bot streams every update, farther off one in three.
  static constexpr float kNearDistance = 15;
  static constexpr int kFarUpdateDivider = 3;

  // The remote call "ApplyDamage" from the shooter's client, on every client.
  void ApplyDamage(int dmg, platform::PlayerId sender, const platform::CallInfo& info);
  // The gun burst, on every client.
  void GGO(const platform::CallInfo& info);
  void SetAttackSound(int index, const platform::CallInfo& info);
  void SetAggroSound(int index, const platform::CallInfo& info);
  void PlaySound(std::string which, const platform::CallInfo& info);

  // "Walk" is this life's walk clip, any other name an entry of clips; none for a name the template lacks.
  const Clip* GetClip(std::string_view id);

  static platform::vec3 NoPosition();

 private:
  void FindAnimation();
  // The clip names the stream sends as their places.
  void KnowClipNames();
  // Whether a player's character is within kNearDistance.
  bool NearAPlayer() const;
  // The clip record that plays the animation clip of this name, among all three lists.
  const Clip* ClipNamed(std::string_view animationName) const;
  bool FromController(const platform::CallInfo& info) const;
  // Makes a clip current and plays it from its first frame, or, unless `restart`, on from where it is when it
  // already plays.
  void PlayClip(const Clip& clip, bool restart = true);
  // Plays the running or walking clip at its speed; false when the template lacks it.
  bool Move(bool running);
  void Face();
  void IdleStep();
  void AttackStep();
  void NextPatrolPoint();
  // What a pass over the living players found: from `from`, none of `players` nearer than `target`.
  struct Unbeaten {
    const platform::GameObject* target = nullptr;
    platform::vec3 from;
    size_t players = 0;
  };
  // One pass over the living players; a nearer one than `candidate` replaces it, at most one per pass. When
  // none does and the candidate lives, what the pass found is written to `unbeaten`.
  platform::Ref<platform::GameObject> Walk(platform::Ref<platform::GameObject> candidate,
                                           std::optional<Unbeaten>* unbeaten = nullptr) const;
  bool Takes(const platform::GameObject& target) const;
  bool InReach(const platform::GameObject& target) const;
  // With the target's distance measured already.
  bool InReach(const platform::GameObject& target, float distance) const;
  void FinalRevision(int players, const std::optional<Unbeaten>& unbeaten);
  // The target's controller and body. A character carries one of each on its root, so those found last stand
  // while they live on it.
  PlayerNetworkController* ControllerOf(const platform::GameObject& target) const;
  platform::CharacterController* BodyOf(const platform::GameObject& target) const;
  int PlayersInRoom() const;
  float DistanceTo(const platform::GameObject& target) const;
  // How far the target, `distance` away, is for the reach test: to its vehicle's box when it is seated.
  float ReachDistance(const platform::GameObject& target, float distance) const;
  void ArmedStep(platform::GameObject& target);
  // The gun in its hands: the one found last while it stays out and held, else the first one out below it.
  WeaponSync* Gun();
  void CloseIn(platform::GameObject& target);
  bool FacingGate(const platform::GameObject& target) const;
  void Cry();
  void Send(const char* which);
  void Hit(platform::GameObject& target);

  platform::Routine MeleeSequence();
  platform::Routine BusyTimer(float seconds);
  platform::Routine EscapeWatch();
  platform::Routine Burst();
  platform::Routine Reaction();
  void Die();
  // The ragdoll's path under resources/, by which it travels; empty without one.
  std::string RagdollName() const;
  void CountKill(platform::PlayerId sender);
  int streamTicks_ = 0;
  StreamNames clipNames_;
  platform::Ref<WeaponSync> gun_;
  mutable platform::Ref<PlayerNetworkController> controller_;
  mutable platform::Ref<platform::CharacterController> body_;
};

}  // namespace game
