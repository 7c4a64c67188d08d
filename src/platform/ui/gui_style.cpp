/*
 * Names the style and skin fields for description, sets up the built-in styles and finds a style
 * by name. A lookup tries the four built-in styles first, then the custom ones, and falls back to
 * the label.
 */
#include "platform/ui/gui_style.h"

#include <algorithm>
#include <cctype>

#include "platform/field_codec.h"

namespace platform::gui {

void GUIStyle::Describe(TypeInfo<GUIStyle>& t) {
  t.field("name", &GUIStyle::name)
      .field("font", &GUIStyle::font)
      .field("fontSize", &GUIStyle::fontSize)
      .field("textColor", &GUIStyle::textColor)
      .field("alignment", &GUIStyle::alignment)
      .field("background", &GUIStyle::background)
      .field("richText", &GUIStyle::richText)
      .field("fixedWidth", &GUIStyle::fixedWidth)
      .field("fixedHeight", &GUIStyle::fixedHeight);
}

// Sets names and alignments; the other fields keep the defaults of GUIStyle. GetStyle compares
// against these names, so they must stay lower case.
GUISkin::GUISkin() {
  label.name = "label";
  box.name = "box";
  box.alignment = TextAnchor::UpperCenter;
  button.name = "button";
  button.alignment = TextAnchor::MiddleCenter;
  window.name = "window";
  window.alignment = TextAnchor::UpperCenter;
}

const GUIStyle& GUISkin::GetStyle(std::string_view name) const {
  std::string lower(name);
  // Takes unsigned char because std::tolower is undefined for negative values, which bytes above
  // 127 can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const GUIStyle* s : {&label, &box, &button, &window})
    if (s->name == lower) return *s;
  // Custom names match with their case kept: "Button" finds the built-in style, but "title"
  // doesn't find a custom "Title".
  for (const GUIStyle& s : customStyles)
    if (s.name == name) return s;
  return label;
}

void GUISkin::Describe(TypeInfo<GUISkin>& t) {
  t.field("font", &GUISkin::font)
      .field("label", &GUISkin::label)
      .field("box", &GUISkin::box)
      .field("button", &GUISkin::button)
      .field("window", &GUISkin::window)
      .field("customStyles", &GUISkin::customStyles);
}

}  // namespace platform::gui
