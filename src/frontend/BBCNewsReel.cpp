/*
 * Keeps a ticker running by scrolling its layout group's top padding and swapping rows at the end
 * of each scroll. Start fills two rows, then Live() loops over waiting, scrolling, removing the
 * top row and adding the next. `index` carries the position in `news` between calls of AddRow().
 */
#include "frontend/BBCNewsReel.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/ui/graphic.h"

namespace game {

void BBCNewsReel::Describe(platform::TypeInfo<BBCNewsReel>& t) {
  t.field("news", &BBCNewsReel::news)
      .field("template", &BBCNewsReel::rowTemplate)
      .field("lifeTime", &BBCNewsReel::lifeTime)
      .field("index", &BBCNewsReel::index);
}
PLATFORM_COMPONENT(BBCNewsReel);

void BBCNewsReel::Awake() {
  grid = GetComponent<platform::ui::GridLayoutGroup>();
  rect = GetComponent<platform::ui::RectTransform>();
}

// With fewer than two news entries the ticker shows what there is.
void BBCNewsReel::Start() {
  AddRow();
  AddRow();
  if (!news.empty()) StartRoutine(Live());
}

platform::Routine BBCNewsReel::Live() {
  for (;;) {
    // The wait begins after the scroll ends, so a full turn lasts `lifeTime` plus the scrolling
    // time.
    co_await platform::WaitForSeconds(lifeTime);
    if (!grid) co_return;
    while (grid->padding.top != -kRowHeight) {
      co_await platform::WaitForFixedUpdate{};
      // One unit per fixed step: from 0 it takes 24 steps to -24. The clamp makes the value land
      // exactly there, which the loop's test needs.
      grid->padding.top = std::max(grid->padding.top - 1, -kRowHeight);
      Rebuild();
    }
    if (transform().childCount() > 0) world().Destroy(transform().GetChild(0).gameObject());
    // Without this reset the remaining row would stay shifted up by a row's height.
    grid->padding.top = 0;
    Rebuild();
    // With three entries the rows show 0 and 1, then 2, and index 3 wraps to 0.
    if (index < 0 || index >= static_cast<int>(news.size())) index = 0;
    AddRow();
  }
}

void BBCNewsReel::AddRow() {
  if (!rowTemplate || index < 0 || index >= static_cast<int>(news.size())) return;
  auto& row = world().Instantiate(*rowTemplate, &transform());
  if (auto text = row.GetComponentInChildren<platform::ui::Text>(true)) text->text = news[static_cast<size_t>(index)];
  ++index;
}

void BBCNewsReel::Rebuild() {
  if (rect) platform::ui::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace game
