#pragma once
// The free-for-all scoreboard: one list for every player.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class ScoreboardDM : public platform::Behaviour {
 public:
  platform::Ref<platform::Template> ScorePlayerSlot;  // the row template
  platform::Ref<platform::Transform> ScrollContent;

  static void Describe(platform::TypeInfo<ScoreboardDM>& t);
  void AddPlayerSlot(const std::string& team, int level, const std::string& name, const std::string& kills,
                     const std::string& deaths, const std::string& ping);
};

}  // namespace game
