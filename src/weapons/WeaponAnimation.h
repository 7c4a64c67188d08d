#pragma once
// The view animation of a regular weapon's model: its idle, fire, reload, take-in, take-out and run clips,
// and the weapon holder's running pose. The holder is the parent of the model's parent.

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "weapons/ModelPlayback.h"

namespace game {

class WeaponAnimation : public platform::Behaviour {
 public:
  std::string Idle = "Idle";
  std::string Reload = "Reload";
  std::string Shoot = "Fire";
  std::string TakeIn = "TakeIn";
  std::string TakeOut = "TakeOut";
  float FireAnimationSpeed = 1;
  float TakeInOutSpeed = 1;
  std::string run = "Run";  // optional
  // The model's local rest pose.
  platform::vec3 idlepos{0};
  platform::quat idleRot = platform::kIdentity;
  platform::vec3 idleScale{1};
  platform::Ref<platform::Animation> m_Animation;
  bool m_isKnifeOrNade = false;  // knife and grenade models have no reload, take-in or take-out
  platform::vec3 runPos{0};      // the holder's local pose while running
  platform::quat runRot = platform::kIdentity;
  platform::vec3 idlePos2{0};  // the holder's local rest position

  static void Describe(platform::TypeInfo<WeaponAnimation>& t);
  void Awake() override;
  void Start() override;

  void Fire();
  // Plays the reload clip so that it lasts exactly `reloadTime`.
  void Reloading(float reloadTime);
  void takeIn();
  void takeOut();
  void Run();
  void PlayIdle();
  void SetIdlePos();

 private:
  platform::Transform* Holder() const;
  view::RestPose Pose() { return {idlepos, idleRot, idleScale}; }
};

}  // namespace game
