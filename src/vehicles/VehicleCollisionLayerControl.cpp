#include "vehicles/VehicleCollisionLayerControl.h"

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "player/SpawnProtection.h"
#include "vehicles/BarrierAhead.h"
#include "vehicles/DrivableVehicle.h"

namespace game {

void VehicleCollisionLayerControl::Describe(platform::TypeInfo<VehicleCollisionLayerControl>&) {}
PLATFORM_COMPONENT(VehicleCollisionLayerControl);

void VehicleCollisionLayerControl::Update() {
  auto vehicle = GetComponentInParent<DrivableVehicle>();
  if (!vehicle) return;
  const platform::Transform& self = vehicle->transform();
  // A barrier made passable is still seen; other trigger volumes and the vehicle's own body are looked through.
  auto& physics = world().system<platform::PhysicsWorld>();
  const platform::vec3 origin = transform().position(), ahead = transform().forward();
  // The physics world is brought up to date here whether or not the ray is cast, as casting it always did.
  physics.SyncTransforms();
  if (!BarrierMayBeAhead(world(), origin, ahead)) return;
  auto hit = physics.Raycast(origin, ahead, platform::kInfiniteDistance,
                             platform::kDefaultQueryMask, platform::TriggerQuery::Collide,
                             [&](const platform::Collider& c) {
                               return !c.transform().IsChildOf(self) && (!c.isTrigger || c.GetComponent<SpawnProtection>());
                             });
  if (!hit) return;
  if (auto barrier = hit->collider->GetComponent<SpawnProtection>()) hit->collider->isTrigger = barrier->Team == vehicle->teamName;
}

}  // namespace game
