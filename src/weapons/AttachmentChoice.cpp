/*
 * Shows one part out of a list and remembers it by its object's name, so reordering the list does
 * not change the stored choice. ShowNext and Store write the name, ShowStored reads it back, and
 * they must be given the same key to agree.
 */
#include "weapons/AttachmentChoice.h"

namespace game::attachments {

std::string SelectedKey(const platform::Transform& weaponParent) {
  return weaponParent.gameObject().name() + "_SelectedAttachment";
}

void HideAll(const Parts& parts) {
  for (const auto& part : parts)
    if (part) part->gameObject().SetActive(false);
}

void ShowStored(platform::World& world, const Parts& parts, const std::string& key) {
  HideAll(parts);
  std::string stored = world.prefs().GetString(key);
  for (const auto& part : parts)
    if (part && part->gameObject().name() == stored) part->gameObject().SetActive(true);
}

void StoreDefault(platform::World& world, const Parts& parts, int position, const std::string& key) {
  if (position >= 0 && position < static_cast<int>(parts.size()) && parts[position]) Store(world, *parts[position], key);
}

void Store(platform::World& world, const platform::Transform& part, const std::string& key) {
  world.prefs().SetString(key, part.gameObject().name());
}

int ShowNext(platform::World& world, const Parts& parts, int position, const std::string& key) {
  if (parts.empty()) return position;
  // With three parts, 1 gives 2 and 2 gives 0. The second test catches positions below -1, which
  // would index before the list.
  int next = position + 1 < static_cast<int>(parts.size()) && position + 1 >= 0 ? position + 1 : 0;
  HideAll(parts);
  // An unset slot leaves all parts hidden and the stored choice unchanged, but the position still
  // moves on.
  if (const auto& part = parts[next]) {
    part->gameObject().SetActive(true);
    Store(world, *part, key);
  }
  return next;
}

platform::Ref<platform::Transform> Find(const Parts& parts, std::string_view name) {
  for (const auto& part : parts)
    if (part && part->gameObject().name() == name) return part;
  return nullptr;
}

}  // namespace game::attachments
