#pragma once
// One frame of the game as the window shows it: the 3D view, then the UI over it.

#include <string>

#include "platform/desktop/overlay.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_painter.h"
#include "platform/world.h"

namespace platform::desktop {

class GameView {
 public:
  // Needs a current GL context; `error` is set when the renderer cannot be built.
  GameView(World& world, std::string& error)
      : renderer_(world, error), overlay_(world.log()), painter_(overlay_, renderer_.textures()) {}

  void Draw(World& world, int width, int height) {
    renderer_.Draw(world, width, height);
    painter_.Draw(world, width, height);
  }

 private:
  SceneRenderer renderer_;
  Overlay overlay_;
  UiPainter painter_;
};

}  // namespace platform::desktop
