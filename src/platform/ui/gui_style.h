#pragma once
// Styles of the immediate-mode GUI, and skins: the four standard styles plus
// named custom ones. Scenes write them as records, setting only what differs.

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/ui/rect.h"

namespace platform::gui {

using ui::Rect;
using ui::TextAnchor;

struct GUIStyle {
  std::string name;
  std::string font;
  int fontSize = 14;
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  Ref<Texture> background;
  bool richText = true;
  // Sizes the automatic layout gives elements of this style; 0 leaves them free.
  float fixedWidth = 0;
  float fixedHeight = 0;

  static void Describe(TypeInfo<GUIStyle>& t);
};

struct GUISkin {
  std::string font;
  GUIStyle label;
  GUIStyle box;
  GUIStyle button;
  GUIStyle window;
  std::vector<GUIStyle> customStyles;

  GUISkin();
  // A standard style by its name ("label", "box", "button", "window", any case) or a custom one; the label when none.
  const GUIStyle& GetStyle(std::string_view name) const;

  static void Describe(TypeInfo<GUISkin>& t);
};

}  // namespace platform::gui
