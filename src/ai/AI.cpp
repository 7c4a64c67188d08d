#include "ai/AI.h"

#include "platform/field_codec.h"

namespace game {

void AI::Describe(platform::TypeInfo<AI>& t) {
  t.field("health", &AI::health).field("HeadshotReward", &AI::HeadshotReward).field("KillReward", &AI::KillReward);
}
PLATFORM_COMPONENT(AI);

void AI::ApplyDamage(int dmg) {
  if (health <= 0) return;
  health -= dmg;
}

void AI::React() {}

}  // namespace game
