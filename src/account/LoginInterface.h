#pragma once
// The login and registration panel of "LOGIN"; here what the account client
// fills and switches.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/world_local.h"

namespace game {

class LoginInterface : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<LoginInterface>> instance;

  platform::Ref<platform::ui::Text> Feedback;
  platform::Ref<platform::GameObject> Main;
  platform::Ref<platform::GameObject> Register;
  platform::Ref<platform::ui::InputField> RegisterUsername;
  platform::Ref<platform::ui::InputField> RegisterPasswordConfirm;
  platform::Ref<platform::GameObject> m_emailIsALiePopup;

  static void Describe(platform::TypeInfo<LoginInterface>& t);
  void Awake() override;

  // 0: the login panel with its greeting, 1: the registration panel, -1: neither; other values change nothing.
  void SetScreen(int screen);
};

}  // namespace game
