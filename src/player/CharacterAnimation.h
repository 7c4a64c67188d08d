#pragma once
// The local player's third-person body: plays its clips from the motor's posture, the movement keys and the
// weapon in hand, and keeps the four strings the player replication sends to the other clients, which play
// the same clips on the player's copy there.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace platform {
class Animation;
}

namespace game {

class FPScontroller;
class WeaponManager;
class WeaponScript;

class CharacterAnimation : public platform::Behaviour {
 public:
  enum class Action { Stand = 0, Crouch = 1, Prone = 2, Fire = 3, Reload = 4 };

  // The body's clips, by name.
  struct animations {
    std::string reload, fireStill, knifeHit, throwNade, jumpPose, stayIdle, crouchIdle, walkFront, walkBack, walkLeft,
        walkRight, runFront, crouchFront, crouchLeft, crouchRight, crouchBack, gunIdle;
    static void Describe(platform::TypeInfo<animations>& t);
  };

  static constexpr float kCrossFade = 0.2f;
  static constexpr float kWeaponNameHold = 0.4f;  // after a knife hit
  // Hands actions besides the clips' own names.
  static constexpr const char* kReload = "Reload";
  static constexpr const char* kPistolIdle = "Pistol_Idle";
  static constexpr const char* kNoHands = "Null";
  static constexpr const char* kZombies = "Zombies";  // a team that neither fires nor idles its hands

  // Replicated.
  std::string animationSyncHelper;  // the body clip last cross-faded
  std::string animationForHands;    // the hands action
  std::string activeWeapon;         // the name of the weapon in hand
  std::string animationType;        // "Walking", "Running", "Crouch" or "Prone"

  platform::Ref<WeaponManager> weaponManager;
  Action action = Action::Stand;
  animations Animations;
  std::vector<platform::Ref<WeaponScript>> twoHandedWeapons;
  std::vector<platform::Ref<WeaponScript>> pistols;
  std::vector<platform::Ref<WeaponScript>> knivesNades;
  platform::Ref<FPScontroller> fpsController;
  platform::Ref<platform::Animation> m_Animation;
  std::string lastHandAnim;
  bool delay = false;  // the weapon name is held back
  float reloadTime = 3;  // the least time between reload animations
  float fireTime = 1;    // the least time between fire animations
  float timeSinceLastReload = 0;
  float timeSinceLastFire = 0;
  float fireSpeed = 1;
  float reloadSpeed = 1;

  static void Describe(platform::TypeInfo<CharacterAnimation>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool Busy() const;
  void PlayReload();
  void Hands(const WeaponScript& weapon);
  void Body();
  // Cross-fades to a body clip and names it for the other clients.
  void FadeTo(const std::string& clip);
  platform::Routine HoldWeaponName();
};

}  // namespace game
