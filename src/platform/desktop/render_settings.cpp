#include "platform/desktop/render_settings.h"

#include "platform/quality_settings.h"
#include "platform/world.h"

namespace platform::desktop {

RenderSettings CurrentRenderSettings(World& world) {
  const QualitySettings& quality = world.system<QualitySettings>();
  RenderSettings s;
  s.shadows = quality.shadows();
  s.fog = quality.fog();
  return s;
}

}  // namespace platform::desktop
