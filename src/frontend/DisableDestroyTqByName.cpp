/*
 * Repeats the lookup by name on every update, so an object that reappears is hidden again.
 */
#include "frontend/DisableDestroyTqByName.h"

#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(DisableDestroyTqByName);

void DisableDestroyTqByName::Update() {
  for (const char* name : {"Break", "Race", "SkipButton", "Handle"})
    if (auto found = world().Find(name)) found->SetActive(false);
}

}  // namespace game
