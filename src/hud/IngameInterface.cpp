#include "hud/IngameInterface.h"

#include "platform/field_codec.h"

namespace game {

void IngameInterface::Describe(platform::TypeInfo<IngameInterface>& t) {
  t.field("QualityLevel", &IngameInterface::QualityLevel).field("Sensitivity", &IngameInterface::Sensitivity);
}
PLATFORM_COMPONENT(IngameInterface);

}  // namespace game
