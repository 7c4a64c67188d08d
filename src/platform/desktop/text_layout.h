#pragma once
// Lays out stretches of differently drawn text in a box: words wrapped at the
// box's width, explicit line breaks, each line and the block placed by the
// alignment.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform::desktop {

struct TextSpan {
  std::string text;
  Color color = Color::White();
  float size = 16;  // line height in pixels
  bool bold = false;
};

struct PlacedSpan {
  TextSpan span;
  vec2 at;  // top left, screen pixels from the top left
};

struct TextBox {
  float x = 0, y = 0, width = 0, height = 0;
  float alignX = 0, alignY = 0;  // 0 left/top, 0.5 middle, 1 right/bottom
  bool wrap = true;
};

// The width of a piece of text drawn at a size.
using MeasureText = std::function<float(std::string_view text, float size, bool bold)>;

std::vector<PlacedSpan> LayOutText(const std::vector<TextSpan>& spans, const TextBox& box, const MeasureText& measure);

}  // namespace platform::desktop
