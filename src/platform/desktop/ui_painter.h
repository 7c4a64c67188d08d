#pragma once
// Draws what the retained UI and the immediate-mode GUI keep for this frame,
// over the 3D view: the UI's canvases first, the GUI pass on top.

#include <string_view>

#include "platform/desktop/overlay.h"
#include "platform/desktop/texture_cache.h"
#include "platform/ui/rect.h"

namespace platform {
class World;
}

namespace platform::desktop {

class UiPainter {
 public:
  UiPainter(Overlay& overlay, TextureCache& textures) : overlay_(overlay), textures_(textures) {}

  void Draw(World& world, int width, int height);

 private:
  void DrawRetained(World& world, int height, ScreenRect screen);
  void DrawImmediate(World& world);
  void DrawText(ScreenRect rect, std::string_view text, bool rich, int fontSize, Color color, ui::TextAnchor alignment,
                ScreenRect clip);
  void DrawTexture(ScreenRect rect, Texture& texture, ui::Rect part, bool pixels, Color tint, ScreenRect clip);

  Overlay& overlay_;
  TextureCache& textures_;
};

}  // namespace platform::desktop
