#pragma once
// The scope picture of a scoped weapon: drawn over the screen while the weapon is aimed, with the weapon's
// model and the like hidden meanwhile.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class WeaponScript;

class SniperScope : public platform::Behaviour {
 public:
  platform::Ref<platform::Texture> scopeTexture;
  std::vector<platform::Ref<platform::GameObject>> objectsToDeactivate;  // hidden while aimed
  platform::Ref<WeaponScript> weapScript;

  static void Describe(platform::TypeInfo<SniperScope>& t);
  void Awake() override;
  void OnGUI() override;
};

}  // namespace game
