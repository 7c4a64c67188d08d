/*
 * Publishes the component through `instance`, writes the build number into its text, and on
 * dismissal swaps the popup for the lobby.
 */
#include "account/VersionChecker.h"

#include "match/LobbyInterface.h"
#include "platform/field_codec.h"

namespace game {

void VersionChecker::Describe(platform::TypeInfo<VersionChecker>& t) {
  t.field("currentVersion", &VersionChecker::currentVersion)
      .field("popup", &VersionChecker::popup)
      .field("versionText", &VersionChecker::versionText)
      .message("Dismiss", &VersionChecker::Dismiss);
}

void VersionChecker::Awake() {
  instance = Self<VersionChecker>();
  if (versionText) versionText->text = "Version " + std::to_string(currentVersion);
}

void VersionChecker::Dismiss() {
  // Popup and lobby are tested separately, so an unset popup does not keep the lobby from coming
  // back.
  if (popup) popup->SetActive(false);
  if (auto lobby = LobbyInterface::instance.get()) lobby->gameObject().SetActive(true);
}

PLATFORM_COMPONENT(VersionChecker);

}  // namespace game
