#pragma once
// The login screen's popup that lets a player whose account name is no e-mail
// address attach one.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"

namespace game {

class ResubmitEmailField : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::InputField> m_inputField;
  platform::Ref<platform::ui::Text> feedback;

  static void Describe(platform::TypeInfo<ResubmitEmailField>& t);
  // The popup's button.
  void Resubmit();

 private:
  platform::Routine Submit();
};

}  // namespace game
