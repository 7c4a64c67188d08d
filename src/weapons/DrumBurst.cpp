#include "weapons/DrumBurst.h"

#include <algorithm>
#include <vector>

#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

void DrumBurst::Describe(platform::TypeInfo<DrumBurst>& t) {
  t.field("wreck", &DrumBurst::wreck).field("drumTag", &DrumBurst::drumTag).field("reach", &DrumBurst::reach);
}
PLATFORM_COMPONENT(DrumBurst);

void DrumBurst::Start() {
  std::vector<platform::GameObject*> drums;
  for (const auto& collider : world().system<platform::PhysicsWorld>().OverlapSphere(transform().position(), reach)) {
    if (!collider) continue;
    // A drum is the body its collider belongs to, as a bullet sees it.
    auto body = collider->attachedRigidbody();
    platform::GameObject& drum = body ? body->gameObject() : collider->gameObject();
    if (drum.CompareTag(drumTag) && std::find(drums.begin(), drums.end(), &drum) == drums.end()) drums.push_back(&drum);
  }
  for (auto* drum : drums) {
    if (wreck) world().Instantiate(*wreck, drum->transform().position(), drum->transform().rotation());
    drum->SetActive(false);  // out of the physics at once, so the wreck does not start inside it
    world().Destroy(*drum);
  }
}

}  // namespace game
