/*
 * Sends each hit through the root's network view and subtracts it where the message arrives, so
 * the sender changes no health itself.
 */
#include "player/ShieldHp.h"

#include <algorithm>

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network_view.h"

namespace game {

void ShieldHp::Describe(platform::TypeInfo<ShieldHp>& t) {
  t.field("hp", &ShieldHp::hp).message(protocol::ShieldDamage.name, &ShieldHp::_DoDamage);
}
PLATFORM_COMPONENT(ShieldHp);

void ShieldHp::DoDamage(int damage) {
  if (auto view = transform().root().gameObject().GetComponent<platform::net::NetworkView>())
    protocol::ShieldDamage.Send(*view, damage);
}

void ShieldHp::_DoDamage(int damage) {
  bool standing = hp > 0;
  // A hit never mends the shield.
  hp -= std::max(damage, 0);
  // Only the hit that crosses zero destroys: 30 less 40 does, a later one does not.
  if (standing && hp <= 0) world().Destroy(gameObject());
}

}  // namespace game
