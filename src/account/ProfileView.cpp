/*
 * Setters shared by the profile panels; each tests what it needs at the time of the call, so
 * callers may pass unset widgets.
 */
#include "account/ProfileView.h"

#include "core/GameResources.h"
#include "platform/world.h"

namespace game::ProfileView {

void Show(const platform::Ref<platform::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

float BaseExp() {
  auto resources = GameResources::instance.get();
  return resources ? resources->baseExp : 0;
}

void ShowBar(const platform::Ref<platform::ui::Slider>& bar, int level, float value) {
  if (!bar) return;
  // With baseExp 100 and level 3 the maximum is 300; without the resources it is 0.
  bar->maxValue = BaseExp() * static_cast<float>(level);
  bar->SetValueWithoutNotify(value);
}

void ShowBadge(const platform::Ref<platform::ui::Image>& image, int level) {
  auto resources = GameResources::instance.get();
  if (image && resources) image->sprite = platform::ui::Sprite::Of(resources->GetRankSpriteByLevel(level));
}

}  // namespace game::ProfileView
