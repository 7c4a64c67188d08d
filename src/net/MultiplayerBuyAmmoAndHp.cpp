#include "net/MultiplayerBuyAmmoAndHp.h"

#include "platform/field_codec.h"

namespace game {

void MultiplayerBuyAmmoAndHp::Describe(platform::TypeInfo<MultiplayerBuyAmmoAndHp>& t) { t.field("buyMenu", &MultiplayerBuyAmmoAndHp::buyMenu); }
PLATFORM_COMPONENT(MultiplayerBuyAmmoAndHp);

void MultiplayerBuyAmmoAndHp::Awake() { Instance = Self<MultiplayerBuyAmmoAndHp>(); }

}  // namespace game
