/*
 * Averages the frame rate over an interval and hands each average to the subclass's Publish.
 * Update gathers one sample per moving frame; FramesPerSecond keeps the result as a string that
 * OnGUI draws on every pass, while FPSCounter writes its text only when an average is published.
 */
#include "frontend/FrameRateCounters.h"

#include <cmath>

#include "platform/field_codec.h"
#include "platform/text_format.h"
#include "platform/ui/gui.h"

namespace game {

template <class T>
void FrameRateMeter::DescribeMeter(platform::TypeInfo<T>& t) {
  t.field("updateInterval", &FrameRateMeter::updateInterval);
}

void FramesPerSecond::Describe(platform::TypeInfo<FramesPerSecond>& t) {
  DescribeMeter(t);
  t.field("guiStyle", &FramesPerSecond::guiStyle);
}
void FPSCounter::Describe(platform::TypeInfo<FPSCounter>& t) {
  DescribeMeter(t);
  t.field("fpsText", &FPSCounter::fpsText);
}
PLATFORM_COMPONENT(FramesPerSecond);
PLATFORM_COMPONENT(FPSCounter);

// A frozen frame (time scale 0) has no rate and is left out of the average.
void FrameRateMeter::Update() {
  auto& time = world().time();
  float dt = time.deltaTime();
  timeleft -= dt;
  if (dt > 0) {
    // Dividing the time scale by the scaled delta gives the real rate: at scale 0.5 a frame of 20
    // ms has a dt of 0.01, and 0.5 / 0.01 = 50.
    accum += time.timeScale() / dt;
    ++frames;
  }
  if (timeleft > 0) return;
  if (frames > 0) Publish(accum / static_cast<float>(frames));
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

void FramesPerSecond::Publish(float average) { fps = platform::text::TwoDecimals(average); }

void FramesPerSecond::OnGUI() {
  namespace gui = platform::gui;
  gui::SetSkin(guiStyle);
  gui::Label({static_cast<float>(gui::ScreenWidth()) - 120, 65, 120, 80}, fps);
}

void FPSCounter::Publish(float average) {
  fps = average;
  if (fpsText) fpsText->text = std::to_string(std::lround(average)) + " FPS";
}

}  // namespace game
