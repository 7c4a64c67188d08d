/*
 * Applies a fog look built from its own fields through the shared fog functions, which also store
 * the choice. Without a toggle, Start changes no fog, and only the two button messages switch it.
 */
#include "frontend/SkyDay.h"

#include "frontend/SceneFog.h"
#include "platform/field_codec.h"

namespace game {

void SkyDay::Describe(platform::TypeInfo<SkyDay>& t) {
  t.field("fogtoggle", &SkyDay::fogtoggle)
      .field("fogTrue", &SkyDay::fogTrue)
      .field("isSquared", &SkyDay::isSquared)
      .field("fogSDensity", &SkyDay::fogSDensity)
      .field("fogCollors", &SkyDay::fogCollors)
      .message("FogChangedboolean", &SkyDay::FogChangedboolean)
      .message("fogIsOnSkyMap", &SkyDay::fogIsOnSkyMap)
      .message("fogIsOffSkyMap", &SkyDay::fogIsOffSkyMap);
}
PLATFORM_COMPONENT(SkyDay);

void SkyDay::Start() {
  if (!instance.get()) instance = Self<SkyDay>();
  // Unrecognised stored text leaves the toggle as the scene has it, and the call below then stores
  // that state in its place.
  if (auto fog = SceneFog::Stored(world(), fogTrue); fog && fogtoggle) fogtoggle->SetIsOnWithoutNotify(*fog);
  FogChangedboolean();
}

void SkyDay::FogChangedboolean() {
  if (fogtoggle) Switch(fogtoggle->isOn());
}

void SkyDay::Switch(bool on) { SceneFog::Switch(world(), on, FogLook{fogCollors, fogSDensity, isSquared}); }

}  // namespace game
