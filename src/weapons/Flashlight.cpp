/*
 * Keeps turnOn as the state of the light: Start applies its initial value, and each press of G
 * flips it and applies it again.
 */
#include "weapons/Flashlight.h"

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/presentation.h"

namespace game {

void Flashlight::Describe(platform::TypeInfo<Flashlight>& t) {
  t.field("turnOn", &Flashlight::turnOn).field("flashLight", &Flashlight::flashLight).field("OnOffAudio", &Flashlight::OnOffAudio);
}
PLATFORM_COMPONENT(Flashlight);

void Flashlight::Start() {
  if (flashLight) flashLight->SetEnabled(turnOn);
}

void Flashlight::Update() {
  if (!world().input().GetKeyDown("G")) return;
  turnOn = !turnOn;
  // The sound needs both a source and a clip; without them the light still switches.
  if (auto source = GetComponent<platform::AudioSource>(); source && OnOffAudio) {
    source->clip = OnOffAudio;
    source->Play();
  }
  if (flashLight) flashLight->SetEnabled(turnOn);
}

}  // namespace game
