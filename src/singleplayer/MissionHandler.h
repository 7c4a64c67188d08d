#pragma once
// The campaign mission being played and the one after it; empty outside a campaign.

#include <string>

#include "platform/world_local.h"

namespace game {

class MissionHandler {
 public:
  static inline platform::WorldLocal<std::string> m_curMissionID;
  static inline platform::WorldLocal<std::string> m_nextMissionID;
};

}  // namespace game
