/*
 * Declares the component that plays sounds at a position, reached through a shared instance.
 */
#pragma once
// One-shot positional sounds.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/world_local.h"

namespace game {

class Audio : public platform::Behaviour {
 public:
  // Unset until Awake has run, so callers must allow for that.
  static inline platform::WorldLocal<platform::Ref<Audio>> instance;

  void Awake() override;
  void PlaySound(const platform::Ref<platform::AudioClip>& clip, float volume, platform::vec3 position);
};

}  // namespace game
