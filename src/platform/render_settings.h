#pragma once
// What the active scene asks of the renderer beyond its objects: whether its fog is on. The desktop build
// draws fog only where both this and the quality level allow it.

#include "platform/world.h"

namespace platform {

class RenderSettings : public WorldSystem {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Of(World& world) { return world.system<RenderSettings>(); }

  bool fog = true;
};

}  // namespace platform
