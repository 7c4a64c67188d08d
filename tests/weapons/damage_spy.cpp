/*
 * Turns each damage call that reaches an object into a line of text that tests can compare.
 * Describe binds the handlers to the protocol's message names, and each handler appends to the
 * same list, so the lines stand in order of arrival. Nothing here empties that list, so it grows
 * for as long as the spy lives.
 */
#include "weapons/damage_spy.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/text_format.h"

namespace game::testing {

namespace {

// The damager comes from the call's arguments and the sender from the call itself, so the two can
// differ, as in " by 2 from 1".
std::string By(platform::PlayerId damager, const platform::CallInfo& info) {
  return " by " + std::to_string(damager.actor) + " from " + std::to_string(info.sender.actor);
}

}  // namespace

void DamageSpy::Describe(platform::TypeInfo<DamageSpy>& t) {
  t.message(protocol::DoDamage.name, &DamageSpy::DoDamage)
      .message(protocol::AiDoDamage.name, &DamageSpy::AiDoDamage)
      .message(protocol::GetVehicleDamageBy.name, &DamageSpy::GetVehicleDamage)
      .message(protocol::message::ApplyDamage, &DamageSpy::ApplyDamage);
}
PLATFORM_COMPONENT(DamageSpy);

void DamageSpy::DoDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info) {
  seen.push_back("DoDamage " + platform::text::Float(damage) + By(damager, info));
}
void DamageSpy::AiDoDamage(float damage, const platform::CallInfo& info) {
  seen.push_back("AiDoDamage " + platform::text::Float(damage) + " from " + std::to_string(info.sender.actor));
}
void DamageSpy::GetVehicleDamage(float damage, platform::PlayerId damager, const platform::CallInfo& info) {
  seen.push_back("GetVehicleDamage " + platform::text::Float(damage) + By(damager, info));
}
void DamageSpy::ApplyDamage(float damage) { seen.push_back("ApplyDamage " + platform::text::Float(damage)); }

// A missing object or spy yields a line saying so; an empty list therefore means that no damage
// arrived.
std::vector<std::string> DamageSeen(platform::TestWorld& world, const std::string& object) {
  auto found = world.Find(object);
  if (!found) return {"no " + object};
  auto spy = found->GetComponent<DamageSpy>();
  return spy ? spy->seen : std::vector<std::string>{"no spy on " + object};
}

}  // namespace game::testing
