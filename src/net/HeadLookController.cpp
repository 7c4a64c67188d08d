/*
 * Turns the head to the target's current position in LateUpdate, after the frame's ordinary
 * updates; with either transform unset, nothing turns.
 */
#include "net/HeadLookController.h"

#include "platform/field_codec.h"

namespace game {

void HeadLookController::Describe(platform::TypeInfo<HeadLookController>& t) {
  t.field("head", &HeadLookController::head).field("target", &HeadLookController::target);
}
PLATFORM_COMPONENT(HeadLookController);

void HeadLookController::LateUpdate() {
  if (head && target) head->LookAt(target->position());
}

}  // namespace game
