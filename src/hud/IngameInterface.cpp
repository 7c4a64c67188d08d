#include "hud/IngameInterface.h"

#include "platform/field_codec.h"

namespace game {

void IngameInterface::Describe(platform::TypeInfo<IngameInterface>& t) {
  t.field("QualityLevel", &IngameInterface::QualityLevel)
      .field("Sensitivity", &IngameInterface::Sensitivity)
      .field("nadeCount", &IngameInterface::nadeCount);
}
PLATFORM_COMPONENT(IngameInterface);

void IngameInterface::SetWeaponSelection(std::string) {}

}  // namespace game
