/*
 * Shows or hides the rating panel according to one stored number, and handles its three answers.
 * Rating and refusing both store 0, which makes later starts hide the panel. Asking later only
 * hides it and leaves the stored 1 alone.
 */
#include "frontend/m_Rating.h"

#include "frontend/BuildLinks.h"
#include "platform/application.h"
#include "platform/field_codec.h"

namespace game {

m_Rating::m_Rating() : gameLink(StorePage()) {}

void m_Rating::Describe(platform::TypeInfo<m_Rating>& t) {
  t.field("gameLink", &m_Rating::gameLink)
      .field("ratingPannel", &m_Rating::ratingPannel)
      .message("OkRateNow", &m_Rating::OkRateNow)
      .message("OkNeverAsk", &m_Rating::OkNeverAsk)
      .message("OkAskLater", &m_Rating::OkAskLater);
}
PLATFORM_COMPONENT(m_Rating);

void m_Rating::Start() {
  auto& prefs = world().prefs();
  // The missing key marks a first run. A stored 1 matches neither branch, so the panel then keeps
  // whatever state the scene gave it.
  if (!prefs.HasKey(kAskKey)) {
    prefs.SetInt(kAskKey, 1);
    if (ratingPannel) ratingPannel->SetActive(true);
  } else if (prefs.GetInt(kAskKey) == 0) {
    HidePanel();
  }
}

void m_Rating::OkRateNow() {
  HidePanel();
  platform::Application::Of(world()).OpenURL(gameLink);
  world().prefs().SetInt(kAskKey, 0);
  world().log().Info("rate true");
}

void m_Rating::OkNeverAsk() {
  HidePanel();
  world().prefs().SetInt(kAskKey, 0);
  world().log().Info("never ask");
}

void m_Rating::OkAskLater() {
  HidePanel();
  world().log().Info("will show again");
}

void m_Rating::HidePanel() {
  if (ratingPannel) ratingPannel->SetActive(false);
}

}  // namespace game
