#pragma once
// The master-volume slider.

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"

namespace game {

class AudioSetting : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Slider> slider;  // the own one, taken on creation

  static void Describe(platform::TypeInfo<AudioSetting>& t);
  void Awake() override { slider = GetComponent<platform::ui::Slider>(); }
  // Shown, the slider shows the listener's volume.
  void OnEnable() override;
  // Bound to the slider.
  void SetVolume();
};

}  // namespace game
