/*
 * Draws a name above a point of the world: Style takes font and size from the skin, Place projects
 * the point and works out the lift, and DrawName turns both into a label.
 */
#include "net/PlayerNameLabel.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/ui/gui.h"
#include "platform/ui/rich_text.h"

namespace game::PlayerNameLabel {

platform::gui::GUIStyle Style(const platform::gui::GUISkin& skin) {
  platform::gui::GUIStyle style;
  style.font = skin.font;
  style.fontSize = skin.label.fontSize;
  style.textColor = platform::Color::White();
  style.alignment = platform::ui::TextAnchor::MiddleCenter;
  return style;
}

std::optional<Placement> Place(const platform::Transform& at) {
  auto camera = platform::Camera::main(at.gameObject().world());
  if (!camera) return std::nullopt;
  platform::vec3 p = camera->WorldToScreenPoint(at.position());
  // A point behind the camera would still project to screen coordinates, so its label would appear
  // in front of the player.
  if (p.z <= 0) return std::nullopt;
  // A point 10 units ahead is lifted by 30 pixels; from about 16.7 units on the lift stays at 50.
  return Placement{p, std::min(p.z * 3, 50.0f)};
}

void DrawName(const Placement& place, const std::string& name, const platform::gui::GUIStyle& style) {
  // Screen points count y from the bottom and labels from the top. On a screen 1080 high, a point
  // at y 600 with a lift of 30 puts the box at 1080 - 600 - 5 - 30 = 445.
  float h = static_cast<float>(platform::gui::ScreenHeight());
  // Characters are named after their players.
  platform::gui::Label({place.point.x - 100, h - place.point.y - 5 - place.lift, 200, 30},
                       platform::ui::rich::EscapeUserText(name), style);
}

}  // namespace game::PlayerNameLabel
