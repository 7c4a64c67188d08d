#include "match/LobbyInterface.h"

#include "platform/field_codec.h"

namespace game {

void LobbyInterface::Describe(platform::TypeInfo<LobbyInterface>& t) {
  t.field("QualityLevel", &LobbyInterface::QualityLevel)
      .field("Sensitivity", &LobbyInterface::Sensitivity)
      .field("MatchPassword", &LobbyInterface::MatchPassword);
}

// The profile panel's fields come with the lobby screens.
void LobbyInterface::Feed() {}

void LobbyInterface::SetScreen(int i) { curScreen = i; }

PLATFORM_COMPONENT(LobbyInterface);

}  // namespace game
