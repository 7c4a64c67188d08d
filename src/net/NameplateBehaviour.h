#pragma once
// A nameplate on screen: its badge and name, and the character it belongs to.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class NameplateBehaviour : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Image> rankSprite;  // the image of the first child
  platform::Ref<platform::ui::Text> playername;   // the plate's own text
  platform::Ref<platform::Transform> controller;  // set by the handler

  static void Describe(platform::TypeInfo<NameplateBehaviour>& t);
  void Start() override;
};

}  // namespace game
