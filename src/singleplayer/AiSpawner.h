#pragma once
// The offline spawner; here the list of living enemies.

#include <vector>

#include "core/Singleton.h"

namespace game {

class AiSpawner : public Harrowgate::Utilities::Singleton<AiSpawner> {
 public:
  std::vector<platform::Ref<platform::GameObject>> aiAlive;  // enemies created and not yet dead

  static void Describe(platform::TypeInfo<AiSpawner>& t);
};

}  // namespace game
