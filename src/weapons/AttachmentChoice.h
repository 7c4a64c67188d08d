#pragma once
// The choice of one interchangeable part of a weapon model (a sight, a barrel, a camouflage cover) among
// child objects of which one is shown at a time, remembered in the preferences store under the name of the
// weapon's parent object. Both the attachment and the camouflage managers keep their choice this way.

#include <string>
#include <string_view>
#include <vector>

#include "platform/transform.h"
#include "platform/world.h"

namespace game::attachments {

using Parts = std::vector<platform::Ref<platform::Transform>>;

// "<weapon parent name>_SelectedAttachment", a plain key shared by both managers.
std::string SelectedKey(const platform::Transform& weaponParent);
void HideAll(const Parts& parts);
// Shows only the parts named like the stored choice.
void ShowStored(platform::World& world, const Parts& parts, const std::string& key);
// Stores the part at `position`, when there is one.
void StoreDefault(platform::World& world, const Parts& parts, int position, const std::string& key);
void Store(platform::World& world, const platform::Transform& part, const std::string& key);
// The next position after `position`, wrapping; shows that part alone and stores it.
int ShowNext(platform::World& world, const Parts& parts, int position, const std::string& key);
// The first part of that name, or none.
platform::Ref<platform::Transform> Find(const Parts& parts, std::string_view name);

}  // namespace game::attachments
