#pragma once
// A weapon's camouflage: Q cycles the texture laid on its meshes, and a set of camouflage child objects can
// be cycled like attachments; both choices are kept per weapon.

#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/presentation.h"

namespace game {

class r_CamoGun {
 public:
  platform::Ref<platform::Transform> m_CamoGunChild;
  static void Describe(platform::TypeInfo<r_CamoGun>& t);
};

class r_CamoGunManager : public platform::Behaviour {
 public:
  static constexpr const char* kCycleKey = "Q";

  platform::Ref<platform::Transform> m_WeaponParent;  // its name makes the preference keys
  std::vector<platform::Ref<platform::MeshRenderer>> gunMeshes;
  std::vector<platform::Ref<platform::Texture>> _textures;
  std::vector<r_CamoGun> m_AttachmentsCamo;
  int m_AttachmentIndex = 0;
  int m_DefaultAttachment = 0;

  static void Describe(platform::TypeInfo<r_CamoGunManager>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  // "<weapon parent name>_currentTexture": the index into _textures.
  std::string textureKey() const;
  void LoadAttachments();
  void ChangeAttachmentCamo();
  void SaveAttachment(const r_CamoGun& camo);
  void SetDefault();
  void DisableAllAttachments();
  std::optional<r_CamoGun> FindAttachment(const std::string& name) const;
  void UpdateTexture(int index);

 private:
  std::string SelectedKey() const;
  std::vector<platform::Ref<platform::Transform>> Parts() const;
};

}  // namespace game
