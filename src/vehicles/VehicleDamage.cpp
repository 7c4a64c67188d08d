#include "vehicles/VehicleDamage.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

void VehicleDamage::Describe(platform::TypeInfo<VehicleDamage>&) {}
PLATFORM_COMPONENT(VehicleDamage);

void VehicleDamage::ApplyDamage(float damage, platform::PlayerId damager) {
  if (auto view = GetComponent<platform::net::NetworkView>()) protocol::GetVehicleDamageBy.Send(*view, damage, damager);
}

}  // namespace game
