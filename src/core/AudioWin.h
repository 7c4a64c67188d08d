#pragma once
// Plays its sound on its own audio source when the scene starts.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class AudioWin : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioClip> audioWin;

  static void Describe(platform::TypeInfo<AudioWin>& t);
  void Start() override;
};

}  // namespace game
