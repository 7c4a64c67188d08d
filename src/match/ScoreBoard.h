#pragma once
// The two-team scoreboard of "TDM": one column per team.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class ScoreBoard : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> TeamAName;
  platform::Ref<platform::ui::Text> TeamBName;
  platform::Ref<platform::Template> ScorePlayerSlot;  // the row template
  platform::Ref<platform::Transform> TeamAContent;     // rows of the first team
  platform::Ref<platform::Transform> TeamBContent;     // rows of every other team name

  static void Describe(platform::TypeInfo<ScoreBoard>& t);
  void AddPlayerSlot(const std::string& team, int level, const std::string& name, const std::string& kills,
                     const std::string& deaths, const std::string& ping);
};

}  // namespace game
