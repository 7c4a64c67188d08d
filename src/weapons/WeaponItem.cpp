#include "weapons/WeaponItem.h"

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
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
  t.message(protocol::WeaponTaken.name, &WeaponItem::WeaponTaken)
      .message(protocol::WeaponThrown.name, &WeaponItem::WeaponThrown)
      .message(protocol::WeaponAtRest.name, &WeaponItem::WeaponAtRest);
}
PLATFORM_COMPONENT(WeaponItem);

void WeaponItem::OnTriggerEnter(platform::Collider& other) {
  if (taken) return;
  if (auto picker = PickerOf(other)) picker->AssignWeapon(gameObject());
}

void WeaponItem::OnTriggerExit(platform::Collider& other) {
  if (auto picker = PickerOf(other); picker && picker->WeaponToPick.get() == &gameObject()) picker->WeaponToPick = nullptr;
}

platform::net::NetworkView* WeaponItem::SharedView() const {
  auto view = GetComponent<platform::net::NetworkView>();
  bool shared = view && view->viewID > 0 && platform::net::Network::Of(world()).client().InRoom();
  return shared ? view.get() : nullptr;
}

void WeaponItem::Claim(WeaponPickUp& picker) {
  if (taken) return;
  claimant_ = picker.Self<WeaponPickUp>();
  auto* view = SharedView();
  if (!view) return Take(true);
  // The server orders the claims of all players; the first one back decides, on every client alike.
  protocol::WeaponTaken.Send(*view);
}

void WeaponItem::Throw(platform::vec3 push) {
  if (auto* view = SharedView()) return (void)protocol::WeaponThrown.Send(*view, push);
  WeaponThrown(push);
}

void WeaponItem::WeaponThrown(platform::vec3 push) {
  if (auto body = GetComponent<platform::Rigidbody>()) body->AddForce(push);
  auto* view = SharedView();
  flying_ = view && view->isMine();
  stillFor_ = 0;
}

void WeaponItem::FixedUpdate() {
  if (!flying_) return;
  auto body = GetComponent<platform::Rigidbody>();
  // Lying guns keep a slight spin jitter on their thin colliders, so only their speed counts.
  constexpr float kStill = 0.05f;  // metres per second
  bool still = !body || platform::math::Magnitude(body->velocity()) < kStill;
  stillFor_ = still ? stillFor_ + world().time().fixedDeltaTime() : 0;
  if (stillFor_ < kRestSeconds) return;
  flying_ = false;
  if (auto* view = SharedView()) protocol::WeaponAtRest.Send(*view, transform().position(), transform().rotation());
}

void WeaponItem::WeaponAtRest(platform::vec3 position, platform::quat rotation) {
  if (auto* view = SharedView(); view && view->isMine()) return;
  transform().SetPositionAndRotation(position, rotation);
  // Held there: a later joiner's copy gets the push and the rest in one go, and the push must not move it on.
  if (auto body = GetComponent<platform::Rigidbody>()) body->isKinematic = true;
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
