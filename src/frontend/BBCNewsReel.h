#pragma once
// A news ticker: two rows of news, and every `lifeTime` seconds the top one scrolls out and the next news
// comes in at the bottom.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/layout.h"

namespace game {

class BBCNewsReel : public platform::Behaviour {
 public:
  static constexpr int kRowHeight = 24;

  std::vector<std::string> news;
  platform::Ref<platform::Template> rowTemplate;  // "template" in scenes: a row with a text
  float lifeTime = 5;
  int index = 0;  // the next news entry
  platform::Ref<platform::ui::GridLayoutGroup> grid;
  platform::Ref<platform::ui::RectTransform> rect;

  static void Describe(platform::TypeInfo<BBCNewsReel>& t);
  void Awake() override;
  void Start() override;
  platform::Routine Live();

 private:
  // Appends the next news entry as a row, when there is one.
  void AddRow();
  void Rebuild();
};

}  // namespace game
