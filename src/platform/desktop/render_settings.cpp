#include "platform/desktop/render_settings.h"

#include "platform/quality_settings.h"
#include "platform/render_settings.h"
#include "platform/world.h"

namespace platform::desktop {

RenderSettings CurrentRenderSettings(World& world) {
  const QualitySettings& quality = world.system<QualitySettings>();
  RenderSettings s;
  s.shadows = quality.shadows();
  // The scene can switch its fog off; the quality level can too.
  s.fog = quality.fog() && ::platform::RenderSettings::Of(world).fog;
  return s;
}

}  // namespace platform::desktop
