/*
 * Switches objects on or off after a delay, using routines that wait and then set the active
 * state. activeObject shows the object it refers to, while HideOwnObjectTimer hides its own;
 * DisableAfterXSecondsV3 starts that wait from its first Update.
 */
#include "frontend/TimedSwitches.h"

#include "platform/field_codec.h"

namespace game {

void activeObject::Describe(platform::TypeInfo<activeObject>& t) {
  t.field("timerobject", &activeObject::timerobject).field("time", &activeObject::time);
}
void DisableAfterXSecondsV1::Describe(platform::TypeInfo<DisableAfterXSecondsV1>& t) {
  t.field("lifeTime", &DisableAfterXSecondsV1::lifeTime);
}
void DisableAfterXSeconds::Describe(platform::TypeInfo<DisableAfterXSeconds>& t) {
  t.field("lifeTime", &DisableAfterXSeconds::lifeTime);
}
void DisableSeconds::Describe(platform::TypeInfo<DisableSeconds>& t) { t.field("lifeTime", &DisableSeconds::lifeTime); }
void DisableObject::Describe(platform::TypeInfo<DisableObject>& t) {
  t.field("timeDisable", &DisableObject::timeDisable);
}
void DisableAfterXSecondsV3::Describe(platform::TypeInfo<DisableAfterXSecondsV3>& t) {
  t.field("lifeTime", &DisableAfterXSecondsV3::lifeTime);
}
PLATFORM_COMPONENT(activeObject);
PLATFORM_COMPONENT(DisableAfterXSecondsV1);
PLATFORM_COMPONENT(DisableAfterXSeconds);
PLATFORM_COMPONENT(DisableSeconds);
PLATFORM_COMPONENT(DisableObject);
PLATFORM_COMPONENT(DisableAfterXSecondsV3);

void activeObject::Start() { StartRoutine(ShowLater()); }

platform::Routine activeObject::ShowLater() {
  co_await platform::WaitForSeconds(time);
  // Tested after the wait, since the object may have gone in the meantime.
  if (timerobject) timerobject->SetActive(true);
}

// A second call neither cancels nor extends the first: calls for 5 and 2 seconds made together
// hide the object after 2.
void HideOwnObjectTimer::HideAfter(float seconds) { StartRoutine(Hide(seconds)); }

platform::Routine HideOwnObjectTimer::Hide(float seconds) {
  co_await platform::WaitForSeconds(seconds);
  gameObject().SetActive(false);
}

void DisableAfterXSecondsV3::Update() {
  // Update runs again each frame, so without this flag each frame would start another routine.
  if (timing_) return;
  timing_ = true;
  // The delay is read here once, so changing `lifeTime` afterwards does not alter the wait already
  // running.
  HideAfter(lifeTime);
}

}  // namespace game
