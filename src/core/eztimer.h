#pragma once
// The restart countdown of the match-over screen: shown, it writes `time` at
// once and again after 1 s, then one less every second down to 0, where it stays.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class eztimer : public platform::Behaviour {
 public:
  int time = 10;
  platform::Ref<platform::ui::Text> text;  // the own one, taken on creation

  static void Describe(platform::TypeInfo<eztimer>& t);
  void Awake() override { text = GetComponent<platform::ui::Text>(); }
  void OnEnable() override { StartRoutine(CountDown()); }

 private:
  platform::Routine CountDown();
  void Show(int seconds);
};

}  // namespace game
