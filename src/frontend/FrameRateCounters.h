#pragma once
// Frame-rate counters: the average over each `updateInterval` seconds, drawn by the immediate-mode GUI
// (FramesPerSecond) or written into a text (FPSCounter).

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui_style.h"

namespace game {

class FrameRateMeter : public platform::Behaviour {
 public:
  float updateInterval = 0.5f;
  float accum = 0;  // frame rates summed over the interval
  int frames = 0;
  float timeleft = 0;

  void Start() override { timeleft = updateInterval; }
  void Update() override;

 protected:
  template <class T>
  static void DescribeMeter(platform::TypeInfo<T>& t);
  virtual void Publish(float average) = 0;
};

class FramesPerSecond : public FrameRateMeter {
 public:
  platform::gui::GUISkin guiStyle;
  std::string fps;  // two decimals

  static void Describe(platform::TypeInfo<FramesPerSecond>& t);
  void OnGUI() override;

 protected:
  void Publish(float average) override;
};

class FPSCounter : public FrameRateMeter {
 public:
  platform::Ref<platform::ui::Text> fpsText;
  float fps = 0;

  static void Describe(platform::TypeInfo<FPSCounter>& t);

 protected:
  void Publish(float average) override;
};

}  // namespace game
