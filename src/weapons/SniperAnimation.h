#pragma once
// The view animation of a scoped weapon's model. Its reload is a clip in three parts, the middle one
// repeated, queued one after the other.

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "weapons/ModelPlayback.h"

namespace game {

class SniperAnimation : public platform::Behaviour {
 public:
  static constexpr float kQueueFade = 0.3f;  // the cross-fade into a queued reload part

  std::string Idle = "Idle";
  std::string ReloadBegin = "Reload_1_3";
  std::string ReloadMiddle = "Reload_2_3";
  std::string ReloadEnd = "Reload_3_3";
  std::string Shoot = "Fire";
  std::string TakeIn = "TakeIn";
  std::string TakeOut = "TakeOut";
  float FireAnimationSpeed = 1;
  float TakeInOutSpeed = 1;
  float ReloadMiddleRepeat = 4;
  std::string run = "Run";
  platform::vec3 idlepos{0};
  platform::quat idleRot = platform::kIdentity;
  platform::vec3 idleScale{1};

  static void Describe(platform::TypeInfo<SniperAnimation>& t);
  void Awake() override;
  void Start() override;

  void Fire();
  void Reloading(float reloadTime);
  void takeIn();
  void takeOut();
  void Run();
  void PlayIdle();
  void SetIdlePos();

 private:
  view::RestPose Pose() { return {idlepos, idleRot, idleScale}; }
  // Playing any clip drops the reload parts still queued.
  void DropQueue();
  platform::Routine ReloadQueue(float a);

  platform::Ref<platform::Animation> m_Animation;
  platform::RoutineHandle queue_;
};

}  // namespace game
