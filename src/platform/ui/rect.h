#pragma once
// Rectangles and alignments shared by the retained UI and the immediate-mode GUI.

#include "platform/math.h"
#include "platform/type_registry.h"

namespace platform::ui {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  vec2 min() const { return {x, y}; }
  vec2 max() const { return {x + width, y + height}; }
  vec2 size() const { return {width, height}; }
  vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool Overlaps(const Rect& o) const { return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax(); }
  friend bool operator==(const Rect&, const Rect&) = default;

  static void Describe(TypeInfo<Rect>& t);
};

// Insets in whole pixels.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  static void Describe(TypeInfo<RectOffset>& t);
};

// Written in scenes as its number: 0 upper left ... 8 lower right.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Where an alignment puts things along each axis: 0 start (left, top), 0.5 middle, 1 end.
inline vec2 AlignmentFactors(TextAnchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace platform::ui
