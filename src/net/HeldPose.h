#pragma once
// How a character holds the weapon it shows in hand: the body clip the other clients' copy of a player
// plays on the arms while the owner's hands are at rest, a pistol held differently from a rifle or a knife.

#include <string>

#include "platform/behaviour.h"

namespace game {

class HeldPose : public platform::Behaviour {
 public:
  std::string clip;

  static void Describe(platform::TypeInfo<HeldPose>& t);
};

}  // namespace game
