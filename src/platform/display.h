#pragma once
// The display the game shows on: the resolutions it offers and whether the game fills it. Headless the
// screen keeps the size asked for; the desktop build applies it to its window.

#include <vector>

#include "platform/world.h"

namespace platform {

struct Resolution {
  int width = 0;
  int height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Display : public WorldSystem {
 public:
  // Offers the screen's current size until told otherwise.
  explicit Display(World& world) : world_(world) { resolutions.push_back({world.screen().width, world.screen().height}); }
  static Display& Of(World& world) { return world.system<Display>(); }

  // Smallest first.
  std::vector<Resolution> resolutions;

  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool full) { fullScreen_ = full; }
  // The screen's new size (World::screen()) and whether it fills the display.
  void SetResolution(int width, int height, bool full) {
    world_.screen() = {width, height};
    fullScreen_ = full;
  }

 private:
  World& world_;
  bool fullScreen_ = false;
};

}  // namespace platform
