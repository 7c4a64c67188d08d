#pragma once
// A light the player switches on and off with G.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace platform {
class Light;
}

namespace game {

class Flashlight : public platform::Behaviour {
 public:
  bool turnOn = false;
  platform::Ref<platform::Light> flashLight;
  platform::Ref<platform::AudioClip> OnOffAudio;

  static void Describe(platform::TypeInfo<Flashlight>& t);
  void Start() override;
  void Update() override;
};

}  // namespace game
