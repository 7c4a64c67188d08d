#pragma once
// The title menu: its play button shows the loading overlay and moves on to the next scene.

#include "platform/behaviour.h"

namespace game {

class menu : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> loading;  // the loading overlay

  static void Describe(platform::TypeInfo<menu>& t);
  void Start() override;
  void PlayGame();

 private:
  platform::Routine Play();
};

}  // namespace game
