#include "ai/Clip.h"

#include "platform/field_codec.h"

namespace game {

namespace {

// The fields every clip record shares, on any record that derives from Clip.
template <class R>
platform::TypeInfo<R>& ClipFields(platform::TypeInfo<R>& t) {
  return t.field("name", &Clip::name)
      .field("animationClip", &Clip::animationClip)
      .field("wrapMode", &Clip::wrapMode)
      .field("speed", &Clip::speed);
}

}  // namespace

void Clip::Describe(platform::TypeInfo<Clip>& t) { ClipFields(t); }

void WalkClip::Describe(platform::TypeInfo<WalkClip>& t) { ClipFields(t).field("walkSpeed", &WalkClip::walkSpeed); }

void AttackClip::Describe(platform::TypeInfo<AttackClip>& t) {
  ClipFields(t).field("secondsToDoAttack", &AttackClip::secondsToDoAttack);
}

}  // namespace game
