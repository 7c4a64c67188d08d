#include "vehicles/VehicleDetector.h"

#include "platform/field_codec.h"

namespace game {

void VehicleDetector::Describe(platform::TypeInfo<VehicleDetector>&) {}
PLATFORM_COMPONENT(VehicleDetector);

void VehicleDetector::Awake() { instance = Self<VehicleDetector>(); }

}  // namespace game
