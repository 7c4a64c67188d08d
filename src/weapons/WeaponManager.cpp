#include "weapons/WeaponManager.h"

#include "platform/field_codec.h"

namespace game {

void WeaponManager::Describe(platform::TypeInfo<WeaponManager>&) {}
PLATFORM_COMPONENT(WeaponManager);

void WeaponManager::Start() { instance = Self<WeaponManager>(); }

}  // namespace game
