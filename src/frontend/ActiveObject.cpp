/*
 * Runs once at Start: it first activates the listed objects, then instantiates the templates,
 * skipping unset entries in both lists.
 */
#include "frontend/ActiveObject.h"

#include "platform/field_codec.h"

namespace game {

void ActiveObject::Describe(platform::TypeInfo<ActiveObject>& t) {
  t.field("activeThisObject", &ActiveObject::activeThisObject).field("spawnObjects", &ActiveObject::spawnObjects);
}
PLATFORM_COMPONENT(ActiveObject);

void ActiveObject::Start() {
  for (const auto& object : activeThisObject)
    if (object) object->SetActive(true);
  for (const auto& original : spawnObjects) {
    if (!original) continue;
    // The copy takes its position and rotation from the template's root, not from this component's
    // object.
    const auto& pose = original->root().transform();
    world().Instantiate(*original, pose.position(), pose.rotation());
  }
}

}  // namespace game
