#pragma once
// Footstep effects: while a walk or run clip plays, at its pace, the step templates named after the tag of
// the ground below are placed where the ground is.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class StepAudio : public platform::Behaviour {
 public:
  platform::Ref<platform::Animation> animation;
  std::vector<std::string> walkClips;  // clip names
  std::vector<std::string> runClips;
  float walkTime = 1;
  float runTime = 1;
  std::vector<platform::Ref<platform::Template>> stepTemplates;  // each named after a ground tag
  std::string lastAnimation;
  float timer = 0;

  static void Describe(platform::TypeInfo<StepAudio>& t);
  void FixedUpdate() override;

 private:
  // The pace of the first walk clip playing, else of the first run clip playing; none when neither plays.
  const float* Pace();
  // Finds the states of the walk and run clips by name (the names as they are then) again when the animation is
  // another one or has more clips: an animation's states only grow, so until then they stay where they were found.
  void FindStates();
  void Step();

  platform::Ref<platform::Animation> statesOf_;  // held, so another animation cannot take its place unseen
  int clipCount_ = -1;
  std::size_t walkStates_ = 0;
  // The walk clips' states, then the run clips'; none for a name it has no clip of. One block, read every step.
  std::vector<const platform::AnimationState*> states_;
};

}  // namespace game
