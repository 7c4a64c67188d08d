#pragma once
// Draws 2D shapes, images and text over the 3D view with Dear ImGui's draw
// lists, in screen pixels from the top left. Only the drawing is used: the
// UI layer reads the input itself.

#include <string_view>

#include <imgui.h>

#include "platform/desktop/gl.h"
#include "platform/math.h"

namespace platform {
class Log;
}

namespace platform::desktop {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct TextLook {
  float size = 16;  // pixels
  Color color = Color::White();
  bool bold = false;
  float alignX = 0, alignY = 0;  // 0 left/top, 0.5 centre, 1 right/bottom
  bool wrap = false;
};

class Overlay {
 public:
  // Needs a current GL context; without the font file, ImGui's own font stands in (logged).
  explicit Overlay(Log& log);
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  void Begin(int width, int height, float deltaTime);
  // Renders what was drawn since Begin.
  void End();

  void Fill(ScreenRect r, Color color, ScreenRect clip);
  void Image(ScreenRect r, GLuint texture, Color tint, ScreenRect clip, vec2 uvMin = {0, 1}, vec2 uvMax = {1, 0});
  // Text placed in the rectangle by its alignment, wrapped at the rectangle's width when asked.
  void Text(ScreenRect r, std::string_view text, const TextLook& look, ScreenRect clip);
  vec2 Measure(std::string_view text, const TextLook& look, float wrapWidth = 0) const;

 private:
  ImFont* Font(bool bold) const { return bold && bold_ ? bold_ : regular_; }
  void PushClip(ScreenRect clip);

  ImGuiContext* context_ = nullptr;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  ImDrawList* list_ = nullptr;
};

}  // namespace platform::desktop
