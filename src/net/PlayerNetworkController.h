#pragma once
// A player character in a room; here the body animation whose strings travel
// to the other clients, what the character's health reads and the team that explosions compare with.

#include <string>

#include "platform/behaviour.h"

namespace game {

class CharacterAnimation;

class PlayerNetworkController : public platform::Behaviour {
 public:
  platform::Ref<CharacterAnimation> characterAnimation;
  bool IsSpawnProtected = true;      // a fresh character takes no damage
  float vehicleTransitionTimer = 0;  // seconds since the last vehicle exit
  std::string playerTeam;            // the owner's "TeamName"

  static void Describe(platform::TypeInfo<PlayerNetworkController>& t);
};

}  // namespace game
