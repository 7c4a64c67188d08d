#include "player/KillPlayerIfTouch.h"

#include "net/PlayerNetworkController.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleDamage.h"

namespace game {

PLATFORM_COMPONENT(KillPlayerIfTouch);

void KillPlayerIfTouch::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.collider) return;
  platform::GameObject& other = collision.collider->gameObject();
  auto& network = platform::net::Network::Of(world());
  // Every client sees the touch; the player's own client reports the death, as a fall of its own.
  if (auto player = other.GetComponentInParent<PlayerNetworkController>()) {
    auto view = player->GetComponent<platform::net::NetworkView>();
    auto health = player->GetComponent<PlayerDamage>();
    if (view && view->isMine() && health) health->TotalDamage(10000);
  }
  if (auto vehicle = other.GetComponentInParent<VehicleDamage>()) vehicle->ApplyDamage(10000, network.LocalPlayer());
}

}  // namespace game
