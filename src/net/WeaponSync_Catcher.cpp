#include "net/WeaponSync_Catcher.h"

#include "platform/field_codec.h"

namespace game {

void WeaponSync_Catcher::Describe(platform::TypeInfo<WeaponSync_Catcher>&) {}
PLATFORM_COMPONENT(WeaponSync_Catcher);

void WeaponSync_Catcher::Fire() {}

}  // namespace game
