#pragma once
// The name and health label drawn above another player's character; here only the switch the rules of
// teams turn on and off.

#include "platform/behaviour.h"

namespace game {

class DrawPlayerName : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<DrawPlayerName>& t);
};

}  // namespace game
