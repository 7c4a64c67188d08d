/*
 * Copies a mission record's mode, enemy kind, folders and limits into the match settings, leaving
 * out ids and scene name.
 */
#include "singleplayer/MissionLight.h"

#include "match/ConnectMenu.h"

namespace game {

void MissionLight::ApplyTo(ConnectMenu& settings) const {
  settings.aiFolders = m_aiAllowed;
  settings.gameMode = m_principleMod;
  settings.enemyType = m_enemyType;
  settings.maxAi = m_totalAiInMap;
  settings.maxKills = m_numberAiToKill;
}

}  // namespace game
