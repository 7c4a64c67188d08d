/*
 * Skips the consent scene or waits in it: Start loads `Scene` at once when agreement is stored,
 * and otherwise shows the product name until a button message arrives. Agree stores the value that
 * Start tests for, so both must keep the same key and number.
 */
#include "frontend/PrivacyConsentGate.h"

#include "core/m_PrefsHandler.h"
#include "frontend/BuildLinks.h"
#include "platform/application.h"
#include "platform/field_codec.h"
#include "platform/scene.h"

namespace game {

PrivacyConsentGate::PrivacyConsentGate() : URL(PrivacyPage()) {}

void PrivacyConsentGate::Describe(platform::TypeInfo<PrivacyConsentGate>& t) {
  t.field("GameName", &PrivacyConsentGate::GameName)
      .field("URL", &PrivacyConsentGate::URL)
      .field("Scene", &PrivacyConsentGate::Scene)
      .message("CheckPrivacy", &PrivacyConsentGate::CheckPrivacy)
      .message("Agree", &PrivacyConsentGate::Agree);
}
PLATFORM_COMPONENT(PrivacyConsentGate);

void PrivacyConsentGate::Start() {
  if (m_PrefsHandler::GetInt(kAgreeKey, m_PrefsHandler::kNoDefault) == 1) {
    world().scenes().LoadScene(Scene);
    return;
  }
  if (GameName) GameName->text = platform::Application::Of(world()).productName;
}

void PrivacyConsentGate::CheckPrivacy() { platform::Application::Of(world()).OpenURL(URL); }

void PrivacyConsentGate::Agree() {
  // Stored before the load is asked for, so the choice is already written when `Scene` takes over.
  m_PrefsHandler::SetInt(kAgreeKey, 1);
  world().scenes().LoadScene(Scene);
}

}  // namespace game
