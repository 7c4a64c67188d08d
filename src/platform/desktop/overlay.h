#pragma once
// Draws 2D shapes, images and text over the 3D view with Dear ImGui's draw
// lists, in screen pixels from the top left. Only the drawing is used: the
// UI layer reads the input itself.

#include <array>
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
  float size = 16;  // line height in pixels
  Color color = Color::White();
  bool bold = false;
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
  // One line of text from its top left corner.
  void Text(vec2 at, std::string_view text, const TextLook& look, ScreenRect clip);
  float Width(std::string_view text, float size, bool bold) const;

 private:
  // Glyphs are rasterised at a few sizes; a text uses the smallest at least as large as itself.
  static constexpr std::array<float, 3> kFontPixels = {16, 32, 64};
  ImFont* Font(float size, bool bold) const;
  void PushClip(ScreenRect clip);

  ImGuiContext* context_ = nullptr;
  std::array<ImFont*, 3> regular_{}, bold_{};
  ImDrawList* list_ = nullptr;
};

}  // namespace platform::desktop
