/*
 * Restores a scroll view's two normalised positions from the preferences at start, and writes them
 * back when SaveScroll is called. Nothing here saves on its own.
 */
#include "frontend/scrollpos.h"

#include "platform/field_codec.h"

namespace game {

void scrollpos::Describe(platform::TypeInfo<scrollpos>& t) {
  t.field("myScrollRect", &scrollpos::myScrollRect).message("SaveScroll", &scrollpos::SaveScroll);
}
PLATFORM_COMPONENT(scrollpos);

void scrollpos::Start() {
  if (!myScrollRect) return;
  auto& prefs = world().prefs();
  // The vertical position needs its own default, kFirstVertical, for a view never saved; the
  // horizontal one takes what GetFloat gives for a missing key.
  float vertical = prefs.HasKey(kVerticalKey) ? prefs.GetFloat(kVerticalKey) : kFirstVertical;
  myScrollRect->SetNormalizedPosition({prefs.GetFloat(kHorizontalKey), vertical});
}

void scrollpos::SaveScroll() {
  if (!myScrollRect) return;
  world().prefs().SetFloat(kVerticalKey, myScrollRect->verticalNormalizedPosition());
  world().prefs().SetFloat(kHorizontalKey, myScrollRect->horizontalNormalizedPosition());
}

}  // namespace game
