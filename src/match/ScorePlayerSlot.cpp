/*
 * Builds one scoreboard row: Add has ListRows create it under the given column, fills the texts
 * the template provides and passes the level on for the badge. LateUpdate then hands the row back
 * to ListRows each frame for its scale.
 */
#include "match/ScorePlayerSlot.h"

#include "account/ProfileView.h"
#include "match/ListRows.h"
#include "platform/field_codec.h"
#include "platform/ui/rich_text.h"

namespace game {

void ScorePlayerSlot::Describe(platform::TypeInfo<ScorePlayerSlot>& t) {
  t.field("Playername", &ScorePlayerSlot::Playername)
      .field("Kills", &ScorePlayerSlot::Kills)
      .field("Deaths", &ScorePlayerSlot::Deaths)
      .field("Ping", &ScorePlayerSlot::Ping)
      .field("RankSprite", &ScorePlayerSlot::RankSprite);
}
PLATFORM_COMPONENT(ScorePlayerSlot);

void ScorePlayerSlot::LateUpdate() { ListRows::KeepUnitScale(*this); }

void ScorePlayerSlot::Add(const platform::Ref<platform::Template>& slotTemplate,
                          const platform::Ref<platform::Transform>& content, int level, const std::string& name,
                          const std::string& kills, const std::string& deaths, const std::string& ping) {
  auto slot = ListRows::Add<ScorePlayerSlot>(slotTemplate, content);
  // Without a row there is nothing to fill, and the player is simply not listed.
  if (!slot) return;
  // Names and counters come from the peers.
  if (slot->Playername) slot->Playername->text = platform::ui::rich::EscapeUserText(name);
  if (slot->Kills) slot->Kills->text = platform::ui::rich::EscapeUserText(kills);
  if (slot->Deaths) slot->Deaths->text = platform::ui::rich::EscapeUserText(deaths);
  // The unit is added after escaping, so a ping of "48" reads "48ms".
  if (slot->Ping) slot->Ping->text = platform::ui::rich::EscapeUserText(ping) + "ms";
  // The level is a number, so it needs no escaping.
  ProfileView::ShowBadge(slot->RankSprite, level);
}

}  // namespace game
