#include "singleplayer/Save.h"

#include "platform/field_codec.h"

namespace game {

void Save::Describe(platform::TypeInfo<Save>& t) {
  t.field("enemyType", &Save::enemyType)
      .field("spanTime", &Save::spanTime)
      .field("maxAi", &Save::maxAi)
      .field("kills", &Save::kills)
      .field("matchTimeInSeconds", &Save::matchTimeInSeconds)
      .field("aiToKill", &Save::aiToKill)
      .field("killRemain", &Save::killRemain);
}
PLATFORM_COMPONENT(Save);

void Save::Awake() { Instance = Self<Save>(); }

}  // namespace game
