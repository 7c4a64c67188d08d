#pragma once
// What the scene looks like around its objects: fog and the sky. Headless it
// only keeps the values; the renderer draws them.

#include "platform/math.h"
#include "platform/presentation.h"
#include "platform/world.h"

namespace platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class EnvironmentSettings : public WorldSystem {
 public:
  explicit EnvironmentSettings(World&) {}
  static EnvironmentSettings& Of(World& world) { return world.system<EnvironmentSettings>(); }

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // per metre
  FogMode fogMode = FogMode::ExponentialSquared;
  Material skybox;
};

}  // namespace platform
