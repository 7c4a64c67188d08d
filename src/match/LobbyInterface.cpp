#include "match/LobbyInterface.h"

#include "platform/field_codec.h"

namespace game {

void LobbyInterface::Describe(platform::TypeInfo<LobbyInterface>& t) {
  t.field("QualityLevel", &LobbyInterface::QualityLevel).field("Sensitivity", &LobbyInterface::Sensitivity);
}
PLATFORM_COMPONENT(LobbyInterface);

}  // namespace game
