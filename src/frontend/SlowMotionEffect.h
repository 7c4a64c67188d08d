#pragma once
// Slow motion on Q, with every sound of the scene slowed alike; not while the game is paused.

#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/ui/gui_style.h"

namespace game {

class SlowMotionEffect : public platform::Behaviour {
 public:
  static constexpr float kSlowPhysicsStep = 0.005f;
  static constexpr float kPhysicsStep = 0.02f;

  bool slowMotion = false;
  platform::gui::GUISkin guiSkin;
  float slowTimeTo = 0.5f;
  std::vector<platform::Ref<platform::AudioSource>> audios;  // collected on each switch

  static void Describe(platform::TypeInfo<SlowMotionEffect>& t);
  void Update() override;
  void OnGUI() override;
};

}  // namespace game
