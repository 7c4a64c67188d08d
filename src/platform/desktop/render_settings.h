#pragma once
// What the renderer applies of the game's graphics settings.

#include "platform/math.h"

namespace platform {
class World;
}

namespace platform::desktop {

struct RenderSettings {
  bool shadows = true;
  int shadowResolution = 2048;
  float shadowDistance = 60;  // metres in front of the camera that receive shadows
  bool fog = true;
  float fogDensity = 0.012f;  // exponential-squared, per metre
};

RenderSettings CurrentRenderSettings(World& world);

}  // namespace platform::desktop
