#pragma once
// One entry of the weapon catalogue; its place in the catalogue is the weapon's
// index in loadouts and on the network.

#include <string>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace game {

class Weapon {
 public:
  std::string Name;  // also names its image "GunImage/<Name>"
  int LevelRequired = 0;
  bool IsUnlocked = false;
  platform::Ref<platform::Texture> Icon;
  platform::Ref<platform::Template> Template;  // the first-person weapon
  platform::vec3 OffsetFromCamera{0};
  bool AddOnStart = false;  // handed out at spawn

  static void Describe(platform::TypeInfo<Weapon>& t);
};

}  // namespace game
