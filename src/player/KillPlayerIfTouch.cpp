#include "player/KillPlayerIfTouch.h"

#include "net/PlayerNetworkController.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/vehicles/vehicle_hooks.h"
#include "player/PlayerDamage.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "vehicles/VehicleDamage.h"

namespace game {

namespace {

constexpr float kDeath = 10000;

}  // namespace

PLATFORM_COMPONENT(KillPlayerIfTouch);

void KillPlayerIfTouch::OnCollisionEnter(const platform::Collision& collision) {
  if (collision.collider) Kill(collision.collider->gameObject());
}

void KillPlayerIfTouch::OnTriggerEnter(platform::Collider& other) { Kill(other.gameObject()); }

void KillPlayerIfTouch::Kill(platform::GameObject& other) {
  bool inRoom = platform::net::Network::Of(world()).client().InRoom();
  // Every client sees the touch; the player's own client reports the death, as a fall of its own. Each of a
  // body's colliders touches: only the first touch of the living counts.
  if (auto player = other.GetComponentInParent<PlayerNetworkController>()) {
    auto view = player->GetComponent<platform::net::NetworkView>();
    auto health = player->GetComponent<PlayerDamage>();
    if (view && view->isMine() && health && health->currentHp > 0) health->TotalDamage(kDeath);
  } else if (auto offline = other.GetComponentInParent<SinglePlayerDamage>(); offline && !inRoom && offline->hp > 0) {
    offline->DoDamage(static_cast<int>(kDeath));
  }
  // Credited to nobody, so that an empty vehicle dies too; reported once, by the client that runs it.
  if (auto vehicle = other.GetComponentInParent<VehicleDamage>())
    if (vehicle->Health > 0 && platform::vehicles::OwnedHere(vehicle->gameObject())) vehicle->ApplyDamage(kDeath);
}

}  // namespace game
