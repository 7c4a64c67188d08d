#pragma once
// A text that counts whole seconds down from `timeToStartAt` to 1 whenever its
// object is shown, then hides the object.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class Timer : public platform::Behaviour {
 public:
  int timeToStartAt = 10;
  platform::Ref<platform::ui::Text> text;  // the own one, taken on creation

  static void Describe(platform::TypeInfo<Timer>& t);
  void Awake() override { text = GetComponent<platform::ui::Text>(); }
  void OnEnable() override { StartRoutine(CountDown()); }

 private:
  platform::Routine CountDown();
};

}  // namespace game
