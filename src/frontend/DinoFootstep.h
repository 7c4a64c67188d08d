#pragma once
// Footstep sounds called by an animation event: a random clip from a positional source it adds to itself.

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"

namespace game {

class DinoFootstep : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::AudioClip>> stepAuds;
  float distVolum = 500;  // audible up to this distance
  platform::Ref<platform::AudioSource> stepAud;

  static void Describe(platform::TypeInfo<DinoFootstep>& t);
  void Start() override;
  void step();
};

}  // namespace game
