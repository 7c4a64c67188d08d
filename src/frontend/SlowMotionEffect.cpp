/*
 * Flips one flag on a key press and derives the time scale, the physics step and the pitch of the
 * sounds from it; OnGUI draws the flag as a label.
 */
#include "frontend/SlowMotionEffect.h"

#include "platform/field_codec.h"
#include "platform/ui/gui.h"

namespace game {

void SlowMotionEffect::Describe(platform::TypeInfo<SlowMotionEffect>& t) {
  t.field("slowMotion", &SlowMotionEffect::slowMotion)
      .field("guiSkin", &SlowMotionEffect::guiSkin)
      .field("slowTimeTo", &SlowMotionEffect::slowTimeTo);
}
PLATFORM_COMPONENT(SlowMotionEffect);

void SlowMotionEffect::Update() {
  auto& time = world().time();
  // A time scale near zero counts as paused: switching then would set a new scale and start time
  // again.
  if (time.timeScale() < 0.01f || !world().input().GetKeyDown("Q")) return;
  slowMotion = !slowMotion;
  float scale = slowMotion ? slowTimeTo : 1;
  audios = world().FindObjectsOfType<platform::AudioSource>();
  // A source added after this keeps its own pitch until the next switch, and switching back sets
  // each pitch to 1, whatever it was before.
  for (auto& source : audios)
    if (source) source->pitch = scale;
  time.SetTimeScale(scale);
  time.SetFixedDeltaTime(slowMotion ? kSlowPhysicsStep : kPhysicsStep);
}

void SlowMotionEffect::OnGUI() {
  namespace gui = platform::gui;
  gui::SetSkin(guiSkin);
  gui::SetColor({1, 1, 1, 0.8f});
  gui::Box({static_cast<float>(gui::ScreenWidth()) - 205, 60, 200, 30},
           std::string("Slow Mo: ") + (slowMotion ? "True" : "False"));
}

}  // namespace game
