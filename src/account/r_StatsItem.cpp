/*
 * Writes one entry's rank, name and score into whichever set of texts the row template wired up,
 * passing over a text that is not set.
 */
#include "account/r_StatsItem.h"

#include "platform/field_codec.h"
#include "platform/ui/rich_text.h"

namespace game {

void r_StatsItem::Describe(platform::TypeInfo<r_StatsItem>& t) {
  t.field("m_IndexText", &r_StatsItem::m_IndexText)
      .field("m_UsernameText", &r_StatsItem::m_UsernameText)
      .field("m_ScoreText", &r_StatsItem::m_ScoreText)
      .field("indexTxt", &r_StatsItem::indexTxt)
      .field("usernameTxt", &r_StatsItem::usernameTxt)
      .field("scoreTxt", &r_StatsItem::scoreTxt);
}
PLATFORM_COMPONENT(r_StatsItem);

void r_StatsItem::Set(int index, const std::string& username, int score) {
  // The name comes from the portal: it must not restyle the row.
  const std::string name = platform::ui::rich::EscapeUserText(username);
  // indexTxt alone picks the set for all three texts; the two sets are never mixed within a row.
  const bool rich = static_cast<bool>(indexTxt);
  const auto& indexText = rich ? indexTxt : m_IndexText;
  const auto& nameText = rich ? usernameTxt : m_UsernameText;
  const auto& scoreText = rich ? scoreTxt : m_ScoreText;
  // Index 4 reads "#5" in the rich set and "#4" in the plain one.
  if (indexText) indexText->text = "#" + std::to_string(rich ? index + 1 : index);
  if (nameText) nameText->text = name;
  if (scoreText) scoreText->text = std::to_string(score);
}

}  // namespace game
