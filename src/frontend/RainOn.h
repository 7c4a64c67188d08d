#pragma once
// The rain switch: the stored choice shows or hides the rain of the map's
// rain manager, and is kept whether or not the map has one.

#include <vector>

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"

namespace game {

class RainOn : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Toggle> Raintoggle;
  bool RainTrue = false;  // rain on while nothing is stored

  static void Describe(platform::TypeInfo<RainOn>& t);
  void Start() override;
  void RainChangedboolean();
};

// On the object tagged "RainManager": the rain effect, and a list of objects one of which it shows.
class EnableRandomObjRain : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> rainOnOff;
  std::vector<platform::Ref<platform::GameObject>> ObjectsList;

  static void Describe(platform::TypeInfo<EnableRandomObjRain>& t);
  void Start() override { StartRoutine(SpawnNextFrame()); }
  // Shows one object of the list, chosen uniformly; an empty list shows nothing.
  void spawnRandom();

 private:
  platform::Routine SpawnNextFrame();
};

}  // namespace game
