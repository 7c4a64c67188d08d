#pragma once
// Keeps the master volume: read from the store when the scene starts and
// handed to the listener every physics step.

#include <optional>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class AudioManager : public platform::Behaviour {
 public:
  static constexpr float kDefaultVolume = 1;

  // 1 until a stored value is read.
  static float volume() { return volume_.get().value_or(kDefaultVolume); }
  static void volume(float v) { volume_ = v; }

  void Start() override;
  void FixedUpdate() override;

 private:
  static inline platform::WorldLocal<std::optional<float>> volume_;
};

}  // namespace game
