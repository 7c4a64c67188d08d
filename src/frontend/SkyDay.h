#pragma once
// The fog of a sky scene: restored from the stored choice when the scene
// starts, and switched by its toggle or by the sky map's own buttons.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class SkyDay : public platform::Behaviour {
 public:
  // The first one created.
  static inline platform::WorldLocal<platform::Ref<SkyDay>> instance;

  platform::Ref<platform::ui::Toggle> fogtoggle;
  bool fogTrue = false;  // fog on while nothing is stored
  bool isSquared = false;
  float fogSDensity = 0.07f;
  std::string fogCollors = "#101348";

  static void Describe(platform::TypeInfo<SkyDay>& t);
  void Start() override;

  void FogChangedboolean();
  void fogIsOnSkyMap() { Switch(true); }
  void fogIsOffSkyMap() { Switch(false); }

 private:
  void Switch(bool on);
};

}  // namespace game
