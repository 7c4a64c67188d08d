#pragma once
// One enemy kind of a saved wave, as its JSON text carries it: the template's resource path (the member
// "prefab") and how many to spawn.

#include <string>

#include "platform/type_registry.h"

namespace game {

class XmlWaveAi {
 public:
  std::string template_;  // a resource path under "WaveAI/"
  int numberToSpawn = 0;

  XmlWaveAi() = default;
  XmlWaveAi(std::string path, int count) : template_(std::move(path)), numberToSpawn(count) {}
  static void Describe(platform::TypeInfo<XmlWaveAi>& t);
};

}  // namespace game
