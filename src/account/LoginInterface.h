#pragma once
// The login and registration panel of "LOGIN": its fields, its feedback line
// and the switch between its two sub-panels.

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
  platform::Ref<platform::ui::InputField> Username;
  platform::Ref<platform::ui::InputField> Password;
  platform::Ref<platform::ui::InputField> RegisterUsername;
  platform::Ref<platform::ui::InputField> RegisterPassword;
  platform::Ref<platform::ui::InputField> RegisterPasswordConfirm;
  platform::Ref<platform::ui::InputField> RecoverField;
  platform::Ref<platform::GameObject> m_emailIsALiePopup;
  platform::Ref<platform::GameObject> m_keepOrReset;  // the Keep and Reset buttons; the scene shows it

  static void Describe(platform::TypeInfo<LoginInterface>& t);
  void Awake() override;
  // A logged-in player never sees the panel.
  void OnEnable() override;
  // The last name that logged in here is filled in; the password never is.
  void Start() override;

  // 0: the login panel with its greeting, 1: the registration panel, -1: neither; other values change nothing.
  void SetScreen(int screen);
};

}  // namespace game
