#include "player/SpawnProtection.h"

#include "core/Audio.h"
#include "platform/field_codec.h"

namespace game {

void SpawnProtection::Describe(platform::TypeInfo<SpawnProtection>& t) {
  t.field("HitClip", &SpawnProtection::HitClip).field("ProtectionColor", &SpawnProtection::ProtectionColor);
}
PLATFORM_COMPONENT(SpawnProtection);

void SpawnProtection::GetHit() {
  current = ProtectionColor;
  if (auto audio = Audio::instance.get()) audio->PlaySound(HitClip, 1, transform().position());
}

}  // namespace game
