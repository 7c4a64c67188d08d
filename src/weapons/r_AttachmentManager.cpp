/*
 * Shows one of a weapon's attachments and remembers the choice in the preferences. Awake gathers
 * the parts from the children of a parent transform and stores a default if no choice exists,
 * Start shows the stored part, and a key steps to the next. The work on the parts is done by the
 * attachments functions, which get the part list and a key made from the weapon.
 */
#include "weapons/r_AttachmentManager.h"

#include "platform/field_codec.h"
#include "weapons/AttachmentChoice.h"

namespace game {

void r_Attachment::Describe(platform::TypeInfo<r_Attachment>& t) {
  t.field("m_AttachmentChild", &r_Attachment::m_AttachmentChild);
}

void r_AttachmentManager::Describe(platform::TypeInfo<r_AttachmentManager>& t) {
  t.field("m_WeaponParent", &r_AttachmentManager::m_WeaponParent)
      .field("m_AttachmentsParent", &r_AttachmentManager::m_AttachmentsParent)
      .field("m_Attachments", &r_AttachmentManager::m_Attachments)
      .field("m_AttachmentIndex", &r_AttachmentManager::m_AttachmentIndex)
      .field("m_DefaultAttachment", &r_AttachmentManager::m_DefaultAttachment);
}
PLATFORM_COMPONENT(r_AttachmentManager);

void r_AttachmentManager::Awake() {
  // Both parents are needed, as the key comes from one and the parts from the other. Without them
  // the component switches itself off.
  if (!m_WeaponParent || !m_AttachmentsParent) return SetEnabled(false);
  // Children are appended in hierarchy order after any entries already in the list, and that order
  // sets the indexes.
  for (int i = 0; i < m_AttachmentsParent->childCount(); ++i)
    m_Attachments.push_back({platform::Ref<platform::Transform>(m_AttachmentsParent->GetChild(i))});
  // Has to follow the loop, because the default is chosen from the collected parts. An earlier
  // choice is left alone.
  if (!world().prefs().HasKey(Key())) SetDefault();
}

void r_AttachmentManager::Start() { LoadAttachments(); }

void r_AttachmentManager::Update() {
  // Reacts to the key's release, so holding it down does not run through the parts.
  if (world().input().GetKeyUp(kCycleKey)) ChangeAttachment();
}

// Dereferences the weapon parent, so callers must check it first.
std::string r_AttachmentManager::Key() const { return attachments::SelectedKey(*m_WeaponParent); }

// Builds a new list on each call, so later changes to m_Attachments are picked up.
std::vector<platform::Ref<platform::Transform>> r_AttachmentManager::Parts() const {
  std::vector<platform::Ref<platform::Transform>> parts;
  for (const auto& attachment : m_Attachments) parts.push_back(attachment.m_AttachmentChild);
  return parts;
}

void r_AttachmentManager::LoadAttachments() {
  if (m_WeaponParent) attachments::ShowStored(world(), Parts(), Key());
}

void r_AttachmentManager::ChangeAttachment() {
  // ShowNext gets the current index and returns the one to keep, which the next step starts from.
  if (m_WeaponParent) m_AttachmentIndex = attachments::ShowNext(world(), Parts(), m_AttachmentIndex, Key());
}

void r_AttachmentManager::SaveAttachment(const r_Attachment& attachment) {
  if (m_WeaponParent && attachment.m_AttachmentChild) attachments::Store(world(), *attachment.m_AttachmentChild, Key());
}

void r_AttachmentManager::SetDefault() {
  if (m_WeaponParent) attachments::StoreDefault(world(), Parts(), m_DefaultAttachment, Key());
}

void r_AttachmentManager::DisableAllAttachments() { attachments::HideAll(Parts()); }

std::optional<r_Attachment> r_AttachmentManager::FindAttachment(const std::string& name) const {
  // The part found is wrapped in a new r_Attachment, so changing the result does not change the
  // entry in the list.
  if (auto part = attachments::Find(Parts(), name)) return r_Attachment{part};
  return std::nullopt;
}

}  // namespace game
