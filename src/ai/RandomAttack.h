#pragma once
// Plays one of its death clips, drawn at random, when its ragdoll is created.

#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"

namespace game {

class RandomAttack : public platform::Behaviour {
 public:
  platform::Ref<platform::Animation> a;
  std::vector<platform::AnimationClip> deathClips;

  static void Describe(platform::TypeInfo<RandomAttack>& t);
  void Awake() override;
};

}  // namespace game
