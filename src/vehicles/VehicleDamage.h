#pragma once
// A vehicle's health. Damage travels to every client as a buffered call; at no health the vehicle kills and
// ejects its driver and leaves the active-vehicle table, and its owner replaces it with a networked wreck.

#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/value.h"

namespace game {

class VehicleDamage : public platform::Behaviour {
 public:
  float Health = 100;
  platform::Ref<platform::Template> VehicleDeadRagdoll;  // the wreck; under resources/, made over the network
  bool FinalDamageCalledAlready = false;

  static void Describe(platform::TypeInfo<VehicleDamage>& t);
  void Awake() override;
  // Damage that nobody is credited with, on every copy.
  void ApplyDamage(float damage);
  // Damage by a room player, on every copy; only the driver's client lowers the health.
  void ApplyDamage(float damage, platform::PlayerId damager);

  // The remote calls.
  void GetVehicleDamage(float damage, const platform::CallInfo& info);
  void GetVehicleDamageBy(float damage, platform::PlayerId damager, const platform::CallInfo& info);

 private:
  void Hurt(float damage, std::optional<platform::PlayerId> damager);
  void Wreck();
  // The wreck's template name over the network; empty without one.
  std::string WreckName() const;
};

}  // namespace game
