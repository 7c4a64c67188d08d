#pragma once
// Turns a character's head toward the point it looks at, so that other players see where it aims.

#include "platform/behaviour.h"

namespace game {

class HeadLookController : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> head;
  platform::Ref<platform::Transform> target;

  static void Describe(platform::TypeInfo<HeadLookController>& t);
  void LateUpdate() override;
};

}  // namespace game
