#include "vehicles/VehicleWeaponSet.h"

#include "platform/field_codec.h"

namespace game {

void VehicleWeaponSet::Describe(platform::TypeInfo<VehicleWeaponSet>&) {}

}  // namespace game
