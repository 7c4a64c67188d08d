#pragma once
// One mounted weapon of a car, tank or helicopter; here only its place in the vehicle's list, which the
// driver's selection and the stream index.

#include "platform/type_registry.h"

namespace game {

struct VehicleWeaponSet {
  static void Describe(platform::TypeInfo<VehicleWeaponSet>& t);
};

}  // namespace game
