#include "hud/AmmoDisplay.h"

#include "platform/field_codec.h"

namespace game {

void AmmoDisplay::Describe(platform::TypeInfo<AmmoDisplay>&) {}
PLATFORM_COMPONENT(AmmoDisplay);

void AmmoDisplay::Awake() { instance = Self<AmmoDisplay>(); }

void AmmoDisplay::SetGuns() {}
void AmmoDisplay::SetGunColor(int) {}

}  // namespace game
