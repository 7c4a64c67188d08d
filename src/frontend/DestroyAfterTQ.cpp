/*
 * Schedules the removal of the whole object once, at Start, with `destroyAfter` as the delay.
 */
#include "frontend/DestroyAfterTQ.h"

#include "platform/field_codec.h"

namespace game {

void DestroyAfterTQ::Describe(platform::TypeInfo<DestroyAfterTQ>& t) {
  t.field("destroyAfter", &DestroyAfterTQ::destroyAfter);
}
PLATFORM_COMPONENT(DestroyAfterTQ);

void DestroyAfterTQ::Start() { world().Destroy(gameObject(), destroyAfter); }

}  // namespace game
