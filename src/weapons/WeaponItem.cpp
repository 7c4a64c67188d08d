#include "weapons/WeaponItem.h"

#include "platform/field_codec.h"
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

PLATFORM_COMPONENT(WeaponItem);

void WeaponItem::OnTriggerEnter(platform::Collider& other) {
  if (auto picker = PickerOf(other)) picker->AssignWeapon(gameObject());
}

void WeaponItem::OnTriggerExit(platform::Collider& other) {
  if (auto picker = PickerOf(other); picker && picker->WeaponToPick.get() == &gameObject()) picker->WeaponToPick = nullptr;
}

}  // namespace game
