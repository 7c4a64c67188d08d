/*
 * Feeds the free-for-all list: a row's texts go to the shared slot builder together with this
 * board's own template and scroll content.
 */
#include "match/ScoreboardDM.h"

#include "match/ScorePlayerSlot.h"
#include "platform/field_codec.h"

namespace game {

void ScoreboardDM::Describe(platform::TypeInfo<ScoreboardDM>& t) {
  t.field("ScorePlayerSlot", &ScoreboardDM::ScorePlayerSlot).field("ScrollContent", &ScoreboardDM::ScrollContent);
}
PLATFORM_COMPONENT(ScoreboardDM);

// The team argument is left unnamed because this single list has no use for it.
void ScoreboardDM::AddPlayerSlot(const std::string&, int level, const std::string& name, const std::string& kills,
                                 const std::string& deaths, const std::string& ping) {
  game::ScorePlayerSlot::Add(ScorePlayerSlot, ScrollContent, level, name, kills, deaths, ping);
}

}  // namespace game
