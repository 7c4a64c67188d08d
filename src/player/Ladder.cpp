/*
 * Keeps the direction from the ladder's bottom to its top and hands itself to the LadderPlayer on
 * the root of whatever enters the trigger.
 */
#include "player/Ladder.h"

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "player/LadderPlayer.h"

namespace game {

void Ladder::Describe(platform::TypeInfo<Ladder>& t) {
  t.field("ladderBottom", &Ladder::ladderBottom).field("ladderTop", &Ladder::ladderTop);
}
PLATFORM_COMPONENT(Ladder);

void Ladder::Start() {
  // With either end unset the direction stays zero. It is not normalized here; the climber does
  // that.
  if (ladderBottom && ladderTop)
    climbDirection = ladderTop->transform().position() - ladderBottom->transform().position();
}

void Ladder::OnTriggerEnter(platform::Collider& other) {
  platform::GameObject& root = other.transform().root().gameObject();
  if (!root.CompareTag("Player")) return;
  if (auto climber = root.GetComponent<LadderPlayer>()) climber->LatchLadder(*this);
}

}  // namespace game
