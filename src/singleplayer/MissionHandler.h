#pragma once
// The campaign mission being played and the one after it, empty outside a campaign, and the records of the
// campaign's nodes, gathered on the first visit of the campaign menu.

#include <string>
#include <vector>

#include "platform/world_local.h"
#include "singleplayer/MissionLight.h"

namespace game {

class MissionHandler {
 public:
  static inline platform::WorldLocal<std::string> m_curMissionID;
  static inline platform::WorldLocal<std::string> m_nextMissionID;
  static inline platform::WorldLocal<std::vector<MissionLight>> m_missions;
};

}  // namespace game
