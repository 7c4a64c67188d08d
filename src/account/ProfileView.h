#pragma once
// Writing an account's numbers into the texts, bars and badges that show them;
// a missing widget or missing progression resources leave that line alone.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace game {

namespace ProfileView {

void Show(const platform::Ref<platform::ui::Text>& text, const std::string& value);
// The bar's maximum is the level's threshold, baseExp x level.
void ShowBar(const platform::Ref<platform::ui::Slider>& bar, int level, float value);
void ShowBadge(const platform::Ref<platform::ui::Image>& image, int level);
// GameResources.baseExp, 0 without the progression resources.
float BaseExp();

}  // namespace ProfileView

}  // namespace game
