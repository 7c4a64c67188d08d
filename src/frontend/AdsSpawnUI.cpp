#include "frontend/AdsSpawnUI.h"

#include "platform/field_codec.h"

namespace game {

// Instantiates the assigned template once, at the origin and unrotated; an unset reference leaves
// the scene as it is.
void AdsSpawnUI::Describe(platform::TypeInfo<AdsSpawnUI>& t) { t.field("uiAdsSpawn", &AdsSpawnUI::uiAdsSpawn); }
PLATFORM_COMPONENT(AdsSpawnUI);

void AdsSpawnUI::Start() {
  if (uiAdsSpawn) world().Instantiate(*uiAdsSpawn, platform::vec3(0), platform::quat(1, 0, 0, 0));
}

}  // namespace game
