#include "platform/desktop/render_settings.h"

namespace platform::desktop {

RenderSettings CurrentRenderSettings(World&) { return {}; }

}  // namespace platform::desktop
