#include "weapons/WeaponScript.h"

#include "platform/field_codec.h"

namespace game {

void GrenadeLauncher::Describe(platform::TypeInfo<GrenadeLauncher>& t) {
  t.field("ammoCount", &GrenadeLauncher::ammoCount);
}

void WeaponScript::Describe(platform::TypeInfo<WeaponScript>& t) {
  t.field("grenadeLauncher", &WeaponScript::grenadeLauncher)
      .field("weaponAnimation", &WeaponScript::weaponAnimation)
      .field("sniperAnimation", &WeaponScript::sniperAnimation);
}
PLATFORM_COMPONENT(WeaponScript);

}  // namespace game
