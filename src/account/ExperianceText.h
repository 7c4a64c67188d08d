#pragma once
// A one-line counter of the current account's experience.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class ExperianceText : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> text;  // the own text, taken on creation

  static void Describe(platform::TypeInfo<ExperianceText>& t);
  void Awake() override { text = GetComponent<platform::ui::Text>(); }
  void FixedUpdate() override;
};

}  // namespace game
