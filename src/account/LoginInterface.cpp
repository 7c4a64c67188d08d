/*
 * Runs the login and registration panels: it publishes itself for the login routines, fills in the
 * last name used and switches screens by number. Other code reads the input fields and writes the
 * feedback line directly, so the references set in the scene are its interface. It closes itself
 * when a real account is already logged in.
 */
#include "account/LoginInterface.h"

#include "account/Authentication.h"
#include "account/StoredLogin.h"
#include "platform/field_codec.h"

namespace game {

void LoginInterface::Describe(platform::TypeInfo<LoginInterface>& t) {
  t.field("Feedback", &LoginInterface::Feedback)
      .field("Main", &LoginInterface::Main)
      .field("Register", &LoginInterface::Register)
      .field("Username", &LoginInterface::Username)
      .field("Password", &LoginInterface::Password)
      .field("RegisterUsername", &LoginInterface::RegisterUsername)
      .field("RegisterPassword", &LoginInterface::RegisterPassword)
      .field("RegisterPasswordConfirm", &LoginInterface::RegisterPasswordConfirm)
      .field("RecoverField", &LoginInterface::RecoverField)
      .field("m_emailIsALiePopup", &LoginInterface::m_emailIsALiePopup)
      .field("m_keepOrReset", &LoginInterface::m_keepOrReset)
      .message("SetScreen", &LoginInterface::SetScreen);
}
PLATFORM_COMPONENT(LoginInterface);

void LoginInterface::Awake() { instance = Self<LoginInterface>(); }

void LoginInterface::OnEnable() {
  auto auth = Authentication::instance.get();
  // A guest still gets the panel and can log in from it.
  if (auth && auth->MyAccount && !auth->MyAccount->IsGuest) gameObject().SetActive(false);
}

void LoginInterface::Start() {
  if (!Username) return;
  // With no stored name, the field keeps whatever the scene put there.
  if (std::string name = StoredLogin::Username(); !name.empty()) Username->SetText(name);
}

// 0 shows login, 1 registration and -1 neither.
void LoginInterface::SetScreen(int screen) {
  auto show = [](const platform::Ref<platform::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
  };
  switch (screen) {
    case 0:
      if (Feedback) {
        // Resets the colour that an earlier error may have left red. Callers with their own
        // message must set it after this call.
        Feedback->color = platform::Color::White();
        Feedback->text =
            "Please Login To Gain Rank And Unlock Gun  or Create an Account Using Only User And Password, No Need To "
            "Write Your Email - You Are Safe Here :)) , Play As Guest is not recomendable because not be able to play "
            "with Powerful Guns !!";
      }
      show(Main, true);
      show(Register, false);
      break;
    case 1:
      if (Feedback) Feedback->text = "Fill all the fields to create your account";
      show(Main, false);
      show(Register, true);
      break;
    case -1:
      show(Main, false);
      show(Register, false);
      break;
    // An unknown number changes nothing.
    default:
      break;
  }
}

}  // namespace game
