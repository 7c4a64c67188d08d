#pragma once
// A kind of vehicle (one per vehicle model) and the vehicle object of that kind. Every record of a kind
// name reads the same actor: vehicles write themselves into the world's one record of their kind when they
// start, and the active-vehicle table's entries read it back.

#include <map>
#include <string>

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/world_local.h"

namespace game {

struct VehicleKind {
  std::string name;
  platform::Ref<platform::GameObject> actor;

  static void Describe(platform::TypeInfo<VehicleKind>& t);

  // The actor of this kind name: the one a vehicle of the kind last wrote, else this record's own.
  platform::Ref<platform::GameObject> Actor() const;
  // Makes `vehicle` the actor of this record and of every record of its name.
  void SetActor(platform::GameObject& vehicle);

 private:
  static inline platform::WorldLocal<std::map<std::string, platform::Ref<platform::GameObject>>> shared_;
};

}  // namespace game
