/*
 * Looks up a kind's vehicle in one map per world, keyed by the kind's name.
 */
#include "vehicles/VehicleKind.h"

#include "platform/field_codec.h"

namespace game {

void VehicleKind::Describe(platform::TypeInfo<VehicleKind>& t) {
  t.field("name", &VehicleKind::name).field("actor", &VehicleKind::actor);
}

platform::Ref<platform::GameObject> VehicleKind::Actor() const {
  const auto& shared = shared_.get();
  auto it = shared.find(name);
  // An entry with an empty reference counts as missing, and this record's own actor answers.
  return it != shared.end() && it->second ? it->second : actor;
}

void VehicleKind::SetActor(platform::GameObject& vehicle) {
  actor = platform::Ref<platform::GameObject>(vehicle);
  shared_.get()[name] = actor;
}

}  // namespace game
