#include "match/LobbyInterface.h"

#include "account/Stats.h"
#include "platform/field_codec.h"

namespace game {

void LobbyInterface::Describe(platform::TypeInfo<LobbyInterface>& t) {
  t.field("QualityLevel", &LobbyInterface::QualityLevel)
      .field("Sensitivity", &LobbyInterface::Sensitivity)
      .field("MatchPassword", &LobbyInterface::MatchPassword)
      .field("PlayerNameField", &LobbyInterface::PlayerNameField)
      .field("ExperienceBar", &LobbyInterface::ExperienceBar)
      .field("Level", &LobbyInterface::Level)
      .field("Rank", &LobbyInterface::Rank)
      .field("RankSprite", &LobbyInterface::RankSprite);
}

// The lobby statistics write the whole profile, and they write last.
void LobbyInterface::Feed() {
  if (auto stats = Stats::i.get()) stats->Feed();
}

void LobbyInterface::SetScreen(int i) { curScreen = i; }

PLATFORM_COMPONENT(LobbyInterface);

}  // namespace game
