/*
 * Keeps two independent choices for one weapon, both stored in the preferences under keys made
 * from the weapon parent's name: a texture for the meshes and one camouflage child object. Awake
 * stores a default child if none is stored yet, and Start then applies both choices, so that order
 * matters. Update cycles only the texture; the child changes through ChangeAttachmentCamo. The
 * child operations pass Parts() and SelectedKey() to the attachments helpers.
 */
#include "weapons/r_CamoGunManager.h"

#include "platform/field_codec.h"
#include "weapons/AttachmentChoice.h"

namespace game {

void r_CamoGun::Describe(platform::TypeInfo<r_CamoGun>& t) { t.field("m_CamoGunChild", &r_CamoGun::m_CamoGunChild); }

void r_CamoGunManager::Describe(platform::TypeInfo<r_CamoGunManager>& t) {
  t.field("m_WeaponParent", &r_CamoGunManager::m_WeaponParent)
      .field("gunMeshes", &r_CamoGunManager::gunMeshes)
      .field("_textures", &r_CamoGunManager::_textures)
      .field("m_AttachmentsCamo", &r_CamoGunManager::m_AttachmentsCamo)
      .field("m_AttachmentIndex", &r_CamoGunManager::m_AttachmentIndex)
      .field("m_DefaultAttachment", &r_CamoGunManager::m_DefaultAttachment);
}
PLATFORM_COMPONENT(r_CamoGunManager);

void r_CamoGunManager::Awake() {
  // Without a weapon parent there is no key to keep the choice under.
  if (!m_WeaponParent) return SetEnabled(false);
  // Only a weapon with nothing stored gets the default, so an earlier choice survives.
  if (!world().prefs().HasKey(SelectedKey())) SetDefault();
}

void r_CamoGunManager::Start() {
  LoadAttachments();
  UpdateTexture(world().prefs().GetInt(textureKey()));
}

void r_CamoGunManager::Update() {
  if (!world().input().GetKeyUp(kCycleKey) || _textures.empty()) return;
  // With three textures, a stored 1 becomes 2, and a stored 2 becomes 3, which is past the end and
  // wraps to 0.
  int next = world().prefs().GetInt(textureKey()) + 1;
  // A stored index the texture list no longer reaches starts the cycle again.
  if (next < 0 || next >= static_cast<int>(_textures.size())) next = 0;
  world().prefs().SetInt(textureKey(), next);
  UpdateTexture(next);
}

std::string r_CamoGunManager::textureKey() const {
  return m_WeaponParent ? m_WeaponParent->gameObject().name() + "_currentTexture" : "";
}

// Dereferences the weapon parent, so callers must check m_WeaponParent first, as the ones here do.
std::string r_CamoGunManager::SelectedKey() const { return attachments::SelectedKey(*m_WeaponParent); }

// Keeps the order of m_AttachmentsCamo and passes empty children along too, so a position in the
// result is also a position in that list.
std::vector<platform::Ref<platform::Transform>> r_CamoGunManager::Parts() const {
  std::vector<platform::Ref<platform::Transform>> parts;
  for (const auto& camo : m_AttachmentsCamo) parts.push_back(camo.m_CamoGunChild);
  return parts;
}

void r_CamoGunManager::LoadAttachments() {
  if (m_WeaponParent) attachments::ShowStored(world(), Parts(), SelectedKey());
}

void r_CamoGunManager::ChangeAttachmentCamo() {
  // The helper takes the current index and returns the one the next call carries on from.
  if (m_WeaponParent) m_AttachmentIndex = attachments::ShowNext(world(), Parts(), m_AttachmentIndex, SelectedKey());
}

void r_CamoGunManager::SaveAttachment(const r_CamoGun& camo) {
  if (m_WeaponParent && camo.m_CamoGunChild) attachments::Store(world(), *camo.m_CamoGunChild, SelectedKey());
}

void r_CamoGunManager::SetDefault() {
  if (m_WeaponParent) attachments::StoreDefault(world(), Parts(), m_DefaultAttachment, SelectedKey());
}

void r_CamoGunManager::DisableAllAttachments() { attachments::HideAll(Parts()); }

std::optional<r_CamoGun> r_CamoGunManager::FindAttachment(const std::string& name) const {
  if (auto part = attachments::Find(Parts(), name)) return r_CamoGun{part};
  return std::nullopt;
}

// An index outside the list shows the first texture, but the stored number is not rewritten here.
void r_CamoGunManager::UpdateTexture(int index) {
  if (_textures.empty()) return;
  if (index < 0 || index >= static_cast<int>(_textures.size())) index = 0;
  for (const auto& mesh : gunMeshes)
    if (mesh) mesh->material.mainTexture = _textures[index];
}

}  // namespace game
