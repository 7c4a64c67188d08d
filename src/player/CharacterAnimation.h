#pragma once
// The local player's third-person body animation; here the hands action the
// weapons write.

#include <string>

#include "platform/behaviour.h"

namespace game {

class CharacterAnimation : public platform::Behaviour {
 public:
  std::string animationForHands;  // replicated to the other clients

  static void Describe(platform::TypeInfo<CharacterAnimation>& t);
};

}  // namespace game
