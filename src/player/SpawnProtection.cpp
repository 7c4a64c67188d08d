/*
 * Keeps one working colour and copies it to the mesh's material. A hit resets it to the full
 * protection colour, and each frame then lowers its alpha to zero.
 */
#include "player/SpawnProtection.h"

#include <algorithm>

#include "core/Audio.h"
#include "platform/field_codec.h"
#include "platform/presentation.h"

namespace game {

void SpawnProtection::Describe(platform::TypeInfo<SpawnProtection>& t) {
  t.field("Team", &SpawnProtection::Team)
      .field("HitClip", &SpawnProtection::HitClip)
      .field("ProtectionColor", &SpawnProtection::ProtectionColor);
}
PLATFORM_COMPONENT(SpawnProtection);

void SpawnProtection::Start() {
  current = ProtectionColor;
  current.a = 0;
  Apply();
}

void SpawnProtection::Update() {
  // Alpha drops by 5 a second, so a flash from 1 is gone in 0.2 s; the floor keeps it from going
  // negative.
  current.a = std::max(0.0f, current.a - 5 * world().time().deltaTime());
  Apply();
}

void SpawnProtection::GetHit() {
  current = ProtectionColor;
  // The colour set above reaches the material in the next Update.
  if (auto audio = Audio::instance.get()) audio->PlaySound(HitClip, 1, transform().position());
}

void SpawnProtection::Apply() {
  if (auto bubble = GetComponent<platform::MeshRenderer>()) bubble->material.color = current;
}

}  // namespace game
