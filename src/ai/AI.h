#pragma once
// The offline enemy: a zombie that strikes in melee or an armed human that fires bursts. It walks its
// navigation agent, wanders, notices the player by distance and a clear line, chases the player on foot (or
// the vehicle the player drives once that is its target), attacks, flinches once per life when hit, and on
// death leaves a ragdoll in its skin while the kill is counted and announced as a streak. It removes itself
// inside a room, where the template's networked twin runs instead.

#include <optional>
#include <string_view>
#include <vector>

#include "ai/Clip.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/routine.h"
#include "platform/world_local.h"

namespace game {

class SinglePlayerDamage;

class AI : public platform::Behaviour {
 public:
  enum class States { Idle = 0, Attack = 1, nul = 2 };

  int health = 0;
  int damage = 0;  // one melee hit
  bool usesGuns = false;
  int bulletsPerSpree = 3;
  bool run = false;
  float runSpeed = 5;
  float distanceToWalk = 10;  // while chasing, runs only while the path left is longer
  bool patrol = true;
  int AggroRadius = 0;
  int distanceToNextPatrolPoint = 0;
  float soundVolume = 1;
  std::vector<platform::Ref<platform::AudioClip>> aggroSounds;
  std::vector<platform::Ref<platform::AudioClip>> attackSounds;
  platform::Ref<platform::AudioClip> hitReactSound;
  platform::Ref<platform::Template> ragdoll;
  std::vector<Clip> clips;  // "Run", "React", and "Reload" for armed enemies
  std::vector<WalkClip> walkClips;
  std::vector<AttackClip> attackClips;
  int HeadshotReward = 130;  // money for a killing headshot
  int KillReward = 100;      // money for a kill

  platform::Ref<platform::AudioClip> aggroSound;
  platform::Ref<platform::AudioClip> attackSound;
  States state = States::Idle;
  platform::Ref<platform::GameObject> objectToAttack;
  bool isAttacking = false;
  bool once = false;         // the chase cry was voiced
  bool reactedOnce = false;  // the hit reaction of this life was played
  float secondsToDoAttack = 0;
  std::optional<WalkClip> walkClip;  // drawn once per life
  float defaultSpeed = 0;
  platform::Ref<platform::GameObject> player;
  platform::Ref<SinglePlayerDamage> spd;
  float orignStopDist = 0;
  platform::Ref<platform::Animation> animation;
  platform::Ref<platform::NavMeshAgent> agent;

  static void Describe(platform::TypeInfo<AI>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // A hit from a bullet or an explosion; also turns an enemy without a target on the player.
  void ApplyDamage(int dmg);
  // The flinch after a hit that did not kill, once per life.
  void React();

  // "Attack" is the clip of the attack in progress, "Walk" this life's walk clip, any other name an entry of
  // clips; none, with a log line, for a name the template lacks.
  const Clip* GetClip(std::string_view id);
  // Plays a clip by its lookup name; false when there is none.
  bool CrossFade(std::string_view clipName);

 private:
  // Turns about the vertical axis towards the agent's next corner, at the end of the frame.
  void Face(bool skipAtTarget);
  void IdleUpdate();
  void AttackUpdate();
  void LookForPlayer();
  void NextPatrolPoint();
  void StartAttack();
  void DropTarget();
  // The cry, unless the same cry already sounds within 10 units.
  void VoiceAggro();
  void Play(const platform::Ref<platform::AudioClip>& clip, float volume, platform::vec3 at);
  // Where the notice line ends: the middle of the player's capsule, else the target itself.
  platform::vec3 AimPoint(const platform::GameObject& target) const;
  // Whether a distance counts as within the agent's stopping distance: arrived, in range, close enough to hit.
  bool WithinReach(float distance) const;
  // How far the target is, the one measure for chasing and striking alike. A melee enemy reads the path,
  // never shorter than the straight line (a path ends on the mesh, short of a target above it), and an
  // unreachable target as out of reach; an armed one reads the path as it stands.
  float DistanceToTarget() const;
  // Whether an armed enemy's fire point sees the target from here.
  bool LineOfFire();

  platform::Routine AttackSequence();
  platform::Routine BusyTimer(float seconds);
  platform::Routine EscapeWatch();
  platform::Routine Burst();
  platform::Routine Reaction();
  platform::Routine DeathSequence();
  void CountKillStreak();
  void AnnounceKill(int k);

  // The enemies of a world take turns looking round, a share of them each frame.
  static inline platform::WorldLocal<int> lookTurn_;
  int lookPhase_ = 0;  // this enemy's turn
  int attackClip_ = -1;  // the entry of attackClips of the attack in progress
  bool targetReachable_ = true;  // the last path asked for reaches the target
  // The turn chosen this frame. It is made once every enemy's look of the frame is done: turned while they
  // look, a body's hit boxes would be moved again for each look that follows it.
  struct Turn {
    platform::quat from, to;
  };
  std::optional<Turn> turn_;
};

}  // namespace game
