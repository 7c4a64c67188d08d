#pragma once
// One player's line on a scoreboard.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class ScorePlayerSlot : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> Playername;
  platform::Ref<platform::ui::Text> Kills;
  platform::Ref<platform::ui::Text> Deaths;
  platform::Ref<platform::ui::Text> Ping;
  platform::Ref<platform::ui::Image> RankSprite;

  static void Describe(platform::TypeInfo<ScorePlayerSlot>& t);
  void LateUpdate() override;
  // Adds a line from `slotTemplate` as the last child of `content` and fills it.
  static void Add(const platform::Ref<platform::Template>& slotTemplate, const platform::Ref<platform::Transform>& content,
                  int level, const std::string& name, const std::string& kills, const std::string& deaths,
                  const std::string& ping);
};

}  // namespace game
