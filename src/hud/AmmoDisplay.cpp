#include "hud/AmmoDisplay.h"

#include "platform/field_codec.h"
#include "weapons/WeaponManager.h"

namespace game {

void AmmoDisplay::Describe(platform::TypeInfo<AmmoDisplay>&) {}
PLATFORM_COMPONENT(AmmoDisplay);

void AmmoDisplay::Awake() {
  instance = Self<AmmoDisplay>();
  weaponManager = transform().root().gameObject().GetComponentInChildren<WeaponManager>(true);
}

void AmmoDisplay::SetGuns() {}
void AmmoDisplay::SetGunColor(int) {}

}  // namespace game
