#pragma once
// What the active scene asks of the renderer beyond its objects: its fog and its sky. The desktop build
// draws fog only where both this and the quality level allow it.

#include "platform/math.h"
#include "platform/presentation.h"
#include "platform/world.h"

namespace platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public WorldSystem {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Of(World& world) { return world.system<RenderSettings>(); }

  bool fog = true;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // per metre
  FogMode fogMode = FogMode::ExponentialSquared;
  Material skybox;
};

}  // namespace platform
