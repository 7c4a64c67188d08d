#pragma once
// Marks a team button of the in-match team screen with the team it joins.

#include "platform/behaviour.h"

namespace game {

class TeamPicker : public platform::Behaviour {
 public:
  int TeamID = 0;  // 0: the match manager's team_1; any other value: team_2

  static void Describe(platform::TypeInfo<TeamPicker>& t);
};

}  // namespace game
