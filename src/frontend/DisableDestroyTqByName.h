#pragma once
// Every frame hides the objects named "Break", "Race", "SkipButton" and "Handle" wherever they appear.

#include "platform/behaviour.h"

namespace game {

class DisableDestroyTqByName : public platform::Behaviour {
 public:
  void Update() override;
};

}  // namespace game
