#pragma once
// A map offered for rooms: its scene's name and its lobby picture.

#include <string>

#include "platform/assets.h"
#include "platform/type_registry.h"

namespace game {

class AllMaps {
 public:
  std::string mapName;
  platform::Ref<platform::Texture> mapPreview;

  static void Describe(platform::TypeInfo<AllMaps>& t);
};

}  // namespace game
