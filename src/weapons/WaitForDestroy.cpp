/*
 * Times an object's removal from its Start. Outside a room, or without a NetworkView, the object
 * is destroyed locally after lifeTime.
 */
#include "weapons/WaitForDestroy.h"

#include "platform/field_codec.h"
#include "platform/net/network.h"

namespace game {

void WaitForDestroy::Describe(platform::TypeInfo<WaitForDestroy>& t) { t.field("lifeTime", &WaitForDestroy::lifeTime); }
PLATFORM_COMPONENT(WaitForDestroy);

void WaitForDestroy::Start() {
  auto& network = platform::net::Network::Of(world());
  if (network.client().InRoom() && GetComponent<platform::net::NetworkView>()) {
    // The other clients start no timer here; the master's networked removal covers their copies.
    if (network.IsMaster(network.LocalPlayer())) StartRoutine(RemoveForEverybody());
    return;
  }
  world().Destroy(gameObject(), lifeTime);
}

platform::Routine WaitForDestroy::RemoveForEverybody() {
  co_await platform::WaitForSeconds(lifeTime);
  platform::net::Network::Of(world()).Destroy(gameObject());
}

}  // namespace game
