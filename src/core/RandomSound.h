#pragma once
// Plays one of its sounds, drawn uniformly, when the scene starts.

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"

namespace game {

class RandomSound : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::AudioClip>> shoot;
  platform::Ref<platform::AudioClip> shootClip;  // the one drawn
  platform::Ref<platform::AudioSource> audioSource;  // the own one when not set

  static void Describe(platform::TypeInfo<RandomSound>& t);
  void Start() override;
};

}  // namespace game
