#pragma once
// The options panel that switches the fog on and off and leaves its look to the scene.

#include "frontend/OptionsPanel.h"

namespace game {

class PauseMenuSdk : public OptionsPanel {
 public:
  static void Describe(platform::TypeInfo<PauseMenuSdk>& t);
};

}  // namespace game
