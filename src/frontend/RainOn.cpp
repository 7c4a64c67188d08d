/*
 * Turns the toggle's state into an active or hidden rain object and a stored text. Start puts the
 * stored choice, or the default, on the toggle and then runs the toggle's own handler, so both
 * paths apply and store it alike.
 */
#include "frontend/RainOn.h"

#include "platform/field_codec.h"

namespace game {

namespace {
constexpr const char* kKey = "rain";
}

void RainOn::Describe(platform::TypeInfo<RainOn>& t) {
  t.field("Raintoggle", &RainOn::Raintoggle)
      .field("RainTrue", &RainOn::RainTrue)
      .message("RainChangedboolean", &RainOn::RainChangedboolean);
}
PLATFORM_COMPONENT(RainOn);

void RainOn::Start() {
  auto& prefs = world().prefs();
  const std::string stored = prefs.HasKey(kKey) ? prefs.GetString(kKey) : RainTrue ? "RainTrue" : "RainFalse";
  // Set without notifying, so the handler runs through the call below and not through the toggle's
  // event as well. A stored text other than "RainTrue" reads as off.
  if (Raintoggle) Raintoggle->SetIsOnWithoutNotify(stored == "RainTrue");
  RainChangedboolean();
}

void RainOn::RainChangedboolean() {
  if (!Raintoggle) return;
  const bool on = Raintoggle->isOn();
  if (auto manager = world().FindWithTag("RainManager"))
    if (auto rain = manager->GetComponent<EnableRandomObjRain>(); rain && rain->rainOnOff) rain->rainOnOff->SetActive(on);
  // Start gets here too, so the default is stored on the first run and a later change of
  // `RainTrue` has no effect while that key remains.
  world().prefs().SetString(kKey, on ? "RainTrue" : "RainFalse");
}

void EnableRandomObjRain::Describe(platform::TypeInfo<EnableRandomObjRain>& t) {
  t.field("rainOnOff", &EnableRandomObjRain::rainOnOff)
      .field("ObjectsList", &EnableRandomObjRain::ObjectsList)
      .message("spawnRandom", &EnableRandomObjRain::spawnRandom);
}
PLATFORM_COMPONENT(EnableRandomObjRain);

platform::Routine EnableRandomObjRain::SpawnNextFrame() {
  co_await platform::NextFrame();
  spawnRandom();
}

void EnableRandomObjRain::spawnRandom() {
  if (ObjectsList.empty()) return;
  if (const auto& object = world().random().Pick(ObjectsList)) object->SetActive(true);
}

}  // namespace game
