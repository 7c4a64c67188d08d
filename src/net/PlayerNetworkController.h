#pragma once
// A player character in a room; here the body animation whose strings travel
// to the other clients.

#include "platform/behaviour.h"

namespace game {

class CharacterAnimation;

class PlayerNetworkController : public platform::Behaviour {
 public:
  platform::Ref<CharacterAnimation> characterAnimation;

  static void Describe(platform::TypeInfo<PlayerNetworkController>& t);
};

}  // namespace game
