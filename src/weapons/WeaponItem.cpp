#include "weapons/WeaponItem.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "weapons/WeaponPickUp.h"

namespace game {

namespace {

platform::Ref<WeaponPickUp> PickerOf(platform::Collider& other) {
  platform::GameObject& root = other.transform().root().gameObject();
  if (!root.CompareTag(WeaponItem::kPlayerTag)) return nullptr;
  // Another player's character on this client carries a switched-off picker: its owner picks on its own client.
  auto picker = root.GetComponent<WeaponPickUp>();
  return picker && picker->isActiveAndEnabled() ? picker : nullptr;
}

}  // namespace

void WeaponItem::Describe(platform::TypeInfo<WeaponItem>& t) {
  t.message(protocol::WeaponTaken.name, &WeaponItem::WeaponTaken);
}
PLATFORM_COMPONENT(WeaponItem);

void WeaponItem::OnTriggerEnter(platform::Collider& other) {
  if (taken) return;
  if (auto picker = PickerOf(other)) picker->AssignWeapon(gameObject());
}

void WeaponItem::OnTriggerExit(platform::Collider& other) {
  if (auto picker = PickerOf(other); picker && picker->WeaponToPick.get() == &gameObject()) picker->WeaponToPick = nullptr;
}

void WeaponItem::Claim(WeaponPickUp& picker) {
  if (taken) return;
  auto view = GetComponent<platform::net::NetworkView>();
  bool shared = view && view->viewID > 0 && platform::net::Network::Of(world()).client().InRoom();
  claimant_ = picker.Self<WeaponPickUp>();
  if (!shared) return Take(true);
  // The server orders the claims of all players; the first one back decides, on every client alike.
  protocol::WeaponTaken.Send(*view);
}

void WeaponItem::WeaponTaken(const platform::CallInfo& info) {
  if (!taken) Take(platform::net::Network::Of(world()).IsLocal(info.sender));
}

void WeaponItem::Take(bool mine) {
  taken = true;
  if (mine && claimant_) claimant_->Granted(gameObject());
  claimant_ = nullptr;
  world().Destroy(gameObject());
}

}  // namespace game
