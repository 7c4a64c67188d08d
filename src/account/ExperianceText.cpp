/*
 * Rewrites its text from the current account on each fixed update, and leaves the last text
 * standing while there is no account.
 */
#include "account/ExperianceText.h"

#include "account/Authentication.h"
#include "platform/field_codec.h"
#include "platform/text_format.h"

namespace game {

void ExperianceText::Describe(platform::TypeInfo<ExperianceText>&) {}
PLATFORM_COMPONENT(ExperianceText);

void ExperianceText::FixedUpdate() {
  auto auth = Authentication::instance.get();
  if (text && auth && auth->MyAccount) text->text = "XP: " + platform::text::Float(auth->MyAccount->experience());
}

}  // namespace game
