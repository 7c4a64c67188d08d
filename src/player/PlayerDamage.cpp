#include "player/PlayerDamage.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"

namespace game {

void PlayerDamage::Describe(platform::TypeInfo<PlayerDamage>& t) { t.field("hp", &PlayerDamage::hp); }
PLATFORM_COMPONENT(PlayerDamage);

void PlayerDamage::Awake() { currentHp = hp; }

void PlayerDamage::ApplyFallDamage(float) {}

void PlayerDamage::ICEDoDamage(float damage) {
  if (auto view = GetComponent<platform::net::NetworkView>()) protocol::AiDoDamage.Send(*view, damage);
}

void PlayerDamage::TotalDamage(float damage) {
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view) return;
  protocol::DoDamage.Send(*view, damage, platform::net::Network::Of(world()).LocalPlayer());
}

}  // namespace game
