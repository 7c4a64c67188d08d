#pragma once
// A panel that asks for a nickname of 3 to 12 characters and keeps it.

#include "platform/behaviour.h"
#include "platform/ui/input_field.h"

namespace game::NewMenu {

class EnterNicknameUI2 : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::InputField> inputField;

  static void Describe(platform::TypeInfo<EnterNicknameUI2>& t);
  // Stores an acceptable nickname under the plain key "Nickname" and closes the panel; ignores any other.
  void EnterBtn();
};

}  // namespace game::NewMenu
