/*
 * Sorts player rows into two team columns by comparing team names with the match manager's first
 * team, and leaves building the row to the slot class.
 */
#include "match/ScoreBoard.h"

#include "match/RoomMultiplayerMenu.h"
#include "match/ScorePlayerSlot.h"
#include "platform/field_codec.h"

namespace game {

void ScoreBoard::Describe(platform::TypeInfo<ScoreBoard>& t) {
  t.field("TeamAName", &ScoreBoard::TeamAName)
      .field("TeamBName", &ScoreBoard::TeamBName)
      .field("ScorePlayerSlot", &ScoreBoard::ScorePlayerSlot)
      .field("TeamAContent", &ScoreBoard::TeamAContent)
      .field("TeamBContent", &ScoreBoard::TeamBContent);
}
PLATFORM_COMPONENT(ScoreBoard);

void ScoreBoard::AddPlayerSlot(const std::string& team, int level, const std::string& name, const std::string& kills,
                               const std::string& deaths, const std::string& ping) {
  auto manager = RoomMultiplayerMenu::instance.get();
  // Without a match manager all rows go to TeamBContent.
  bool first = manager && team == manager->team_1.teamName;
  // Qualified because the member ScorePlayerSlot hides the class of the same name.
  game::ScorePlayerSlot::Add(ScorePlayerSlot, first ? TeamAContent : TeamBContent, level, name, kills, deaths, ping);
}

}  // namespace game
