/*
 * Takes an address from the popup's field, checks its form locally, then posts it with the
 * account's token and, once accepted, moves the player on to the lobby. Resubmit does the check
 * and starts Submit, which suspends until the reply arrives. A failed or refused request returns
 * early and leaves the popup as it was, so the player can try again.
 */
#include "account/ResubmitEmailField.h"

#include "account/Authentication.h"
#include "account/LoginInterface.h"
#include "account/StoredLogin.h"
#include "core/Feedback.h"
#include "match/LobbyInterface.h"
#include "platform/field_codec.h"

namespace game {

void ResubmitEmailField::Describe(platform::TypeInfo<ResubmitEmailField>& t) {
  t.field("m_inputField", &ResubmitEmailField::m_inputField)
      .field("feedback", &ResubmitEmailField::feedback)
      .message("Resubmit", &ResubmitEmailField::Resubmit);
}
PLATFORM_COMPONENT(ResubmitEmailField);

void ResubmitEmailField::Resubmit() {
  const std::string email = m_inputField ? m_inputField->text() : std::string();
  if (!Authentication::IsValidEmail(email)) {
    if (feedback) feedback->text = "The email you entered is invalid.";
    return;
  }
  StartRoutine(Submit());
}

platform::Routine ResubmitEmailField::Submit() {
  auto auth = Authentication::instance.get();
  if (!auth || !auth->MyAccount) {
    world().log().Error("ResubmitEmailField: no account to attach the address to");
    co_return;
  }
  const std::string email = m_inputField ? m_inputField->text() : std::string();
  auto reply = auth->PostToAccountServer("pushemail.php", {{"token", auth->MyAccount->token}, {"email", email}});
  co_await reply;
  if (!reply->error().empty()) {
    world().log().Error("Error while submitting the email:\n" + reply->error());
    co_return;
  }
  // The whole reply must equal "success"; any other text is reported as an address already in use.
  if (reply->text() != "success") {
    Feedback::ShowPopup("The email you entered is already in use.", 2);
    co_return;
  }
  // The account client may have gone while the reply was on its way.
  auth = Authentication::instance.get();
  if (auth && auth->MyAccount) auth->MyAccount->username = email;
  // Stored even if the account has gone by now, because the server has already accepted the
  // address.
  StoredLogin::SetUsername(email);
  gameObject().SetActive(false);
  if (auto login = LoginInterface::instance.get()) login->gameObject().SetActive(false);
  if (auto lobby = LobbyInterface::instance.get()) lobby->SetScreen(2);
  if (auth) auth->GetLeaderboard("Kills");
}

}  // namespace game
