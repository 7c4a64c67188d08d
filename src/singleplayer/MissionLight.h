#pragma once
// One campaign mission node as the campaign menu records it, so the end screen can move along the chain.

#include <string>

namespace game {

class ConnectMenu;

struct MissionLight {
  std::string m_id;
  std::string m_nextMissionId;
  std::string m_principleMod;  // the mode string
  std::string m_enemyType;     // the enemy kind
  std::string m_sceneName;
  std::string m_aiAllowed;  // ','-separated enemy template folders
  int m_totalAiInMap = 0;
  int m_numberAiToKill = 0;

  // Makes this mission the match the settings describe.
  void ApplyTo(ConnectMenu& settings) const;
};

}  // namespace game
