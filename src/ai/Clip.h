#pragma once
// The named clips an enemy plays: the records its template lists, with the wrap mode and speed applied when
// one is played, a walk clip's agent speed and an attack clip's moment of the hit.

#include <string>

#include "platform/animation.h"
#include "platform/type_registry.h"

namespace game {

class Clip {
 public:
  std::string name;  // the lookup key
  platform::AnimationClip animationClip;
  platform::WrapMode wrapMode = platform::WrapMode::Default;
  float speed = 1;

  static void Describe(platform::TypeInfo<Clip>& t);
  // Seconds the clip takes at its own speed.
  float duration() const { return speed > 0 ? animationClip.length / speed : animationClip.length; }
};

class WalkClip : public Clip {
 public:
  float walkSpeed = 0;  // agent speed while walking with it

  static void Describe(platform::TypeInfo<WalkClip>& t);
};

class AttackClip : public Clip {
 public:
  float secondsToDoAttack = 0;  // from the start of the clip to the hit

  static void Describe(platform::TypeInfo<AttackClip>& t);
};

}  // namespace game
