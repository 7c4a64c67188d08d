#pragma once
// What the player labels share: their text style, where a point of the world lands on screen for them, and
// the name drawn above it.

#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/transform.h"
#include "platform/ui/gui_style.h"

namespace game::PlayerNameLabel {

// The skin's font at the size of its label style, white and centred.
platform::gui::GUIStyle Style(const platform::gui::GUISkin& skin);

// The point's place on screen (x right, y up, z the distance ahead) and how far the label rises above it,
// more with the distance up to 50 pixels; none without a main camera or when the point is not ahead of it.
struct Placement {
  platform::vec3 point;
  float lift = 0;
};
std::optional<Placement> Place(const platform::Transform& at);

// The name in a 200 by 30 box centred over the point, lifted.
void DrawName(const Placement& place, const std::string& name, const platform::gui::GUIStyle& style);

}  // namespace game::PlayerNameLabel
