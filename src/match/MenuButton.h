#pragma once
// The button through which every menu acts; so far only its start selection.

#include "platform/behaviour.h"

namespace game {

class MenuButton : public platform::Behaviour {
 public:
  // Select and click this button when its scene starts.
  bool SetSelectedOnStart = false;

  static void Describe(platform::TypeInfo<MenuButton>& t);
};

}  // namespace game
