#pragma once
// One row of the portal highscore list. A row template fills either its rich
// texts (numbered from 1 past the heading) or its plain ones.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class r_StatsItem : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> m_IndexText, m_UsernameText, m_ScoreText;
  platform::Ref<platform::ui::Text> indexTxt, usernameTxt, scoreTxt;

  static void Describe(platform::TypeInfo<r_StatsItem>& t);
  void Set(int index, const std::string& username, int score);
};

}  // namespace game
