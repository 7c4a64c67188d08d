#include "frontend/m_Privacy.h"

#include "platform/ads/ads.h"
#include "platform/field_codec.h"

namespace game {

void m_Privacy::Describe(platform::TypeInfo<m_Privacy>& t) {
  t.field("privacyPannel", &m_Privacy::privacyPannel)
      .message("consetnsTrue", &m_Privacy::consetnsTrue)
      .message("consetnsFalse", &m_Privacy::consetnsFalse);
}
PLATFORM_COMPONENT(m_Privacy);

void m_Privacy::Awake() {
  auto& ads = platform::ads::Ads::Of(world());
  if (ads.UserConsentWasSet()) ads.Initialize();
}

// The panel stays until the player has answered, and the ads are set up only once the answer is known.
// A decline wins over an acceptance stored before it.
void m_Privacy::Start() {
  auto& prefs = world().prefs();
  if (!prefs.HasKey(kAcceptedKey)) prefs.SetInt(kAcceptedKey, 1);
  if (!prefs.HasKey(kDeclinedKey)) prefs.SetInt(kDeclinedKey, 1);
  if (prefs.GetInt(kDeclinedKey) == 0) {
    Answered(false);
  } else if (prefs.GetInt(kAcceptedKey) == 0) {
    Answered(true);
  }
}

void m_Privacy::consetnsTrue() {
  world().prefs().SetInt(kAcceptedKey, 0);
  world().log().Info("true");
  Answered(true);
}

void m_Privacy::consetnsFalse() {
  world().prefs().SetInt(kDeclinedKey, 0);
  world().log().Info("false");
  Answered(false);
}

void m_Privacy::Answered(bool consent) {
  if (privacyPannel) privacyPannel->SetActive(false);
  auto& ads = platform::ads::Ads::Of(world());
  ads.SetUserConsent(consent);
  ads.Initialize();
}

}  // namespace game
