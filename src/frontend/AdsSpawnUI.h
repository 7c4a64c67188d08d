#pragma once
// Puts the ads user interface into its scene when the scene starts.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class AdsSpawnUI : public platform::Behaviour {
 public:
  platform::Ref<platform::Template> uiAdsSpawn;

  static void Describe(platform::TypeInfo<AdsSpawnUI>& t);
  void Start() override;
};

}  // namespace game
