#pragma once
// Writes down the damage that reaches a player character or vehicle: the remote calls their health
// components answer on every client, and the hit-box message a bullet sends upwards.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/test_world.h"

namespace game::testing {

class DamageSpy : public platform::Behaviour {
 public:
  std::vector<std::string> seen;

  static void Describe(platform::TypeInfo<DamageSpy>& t);
  void DoDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info);
  void AiDoDamage(float damage, const platform::CallInfo& info);
  void GetVehicleDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info);
  void ApplyDamage(float damage);
};

// What the spy on the named object saw.
std::vector<std::string> DamageSeen(platform::TestWorld& world, const std::string& object);

}  // namespace game::testing
