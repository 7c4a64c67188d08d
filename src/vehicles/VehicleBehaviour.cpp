#include "vehicles/VehicleBehaviour.h"

#include "platform/field_codec.h"

namespace game {

void VehicleBehaviour::Describe(platform::TypeInfo<VehicleBehaviour>& t) {
  t.field("teamName", &VehicleBehaviour::teamName)
      .field("navStoppingDist", &VehicleBehaviour::navStoppingDist)
      .field("gunNavStoppingDist", &VehicleBehaviour::gunNavStoppingDist);
}
PLATFORM_COMPONENT(VehicleBehaviour);

}  // namespace game
