#pragma once
// The interchangeable parts of a weapon model (sights, barrels), children of one parent of which one is
// shown at a time; T cycles them and the choice is kept per weapon.

#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace game {

class r_Attachment {
 public:
  platform::Ref<platform::Transform> m_AttachmentChild;
  static void Describe(platform::TypeInfo<r_Attachment>& t);
};

class r_AttachmentManager : public platform::Behaviour {
 public:
  static constexpr const char* kCycleKey = "T";

  platform::Ref<platform::Transform> m_WeaponParent;  // its name makes the preference key
  platform::Ref<platform::Transform> m_AttachmentsParent;
  std::vector<r_Attachment> m_Attachments;  // the children of m_AttachmentsParent follow the scene's entries
  int m_AttachmentIndex = 0;  // the last chosen with the key, from 0 in every scene
  int m_DefaultAttachment = 0;

  static void Describe(platform::TypeInfo<r_AttachmentManager>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void LoadAttachments();
  void ChangeAttachment();
  void SaveAttachment(const r_Attachment& attachment);
  void SetDefault();
  void DisableAllAttachments();
  std::optional<r_Attachment> FindAttachment(const std::string& name) const;

 private:
  std::string Key() const;
  std::vector<platform::Ref<platform::Transform>> Parts() const;
};

}  // namespace game
