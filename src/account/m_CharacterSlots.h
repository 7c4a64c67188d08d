#pragma once
// The character screen of the lobby: one button per character template of
// each team, the equipped one marked, a click choosing (and so owning) it.
// The match manager spawns the chosen template by the name stored here.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class m_CharacterSlots : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> team1_content;
  platform::Ref<platform::GameObject> team2_content;
  // Button on the root, icon image on its first child, "equipped" marker on its third, a text below it.
  platform::Ref<platform::Template> team_template;
  platform::Ref<platform::GameObject> loadingPan;
  // The characters every player owns and starts with.
  std::string playerTeam1 = "Player1";
  std::string playerTeam2 = "Player2";

  static void Describe(platform::TypeInfo<m_CharacterSlots>& t);
  void OnEnable() override { refresh(); }
  void Update() override;

  // Rebuilds both lists over the next frames.
  void refresh();
  // Owns and equips the character `name` of team 1 or 2.
  void Choose(int team, const std::string& name);

 private:
  platform::Routine Rebuild();
  platform::RoutineHandle rebuild_;
};

}  // namespace game
