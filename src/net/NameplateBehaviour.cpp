/*
 * Finds a nameplate's own parts when it starts: the badge image on its first child, if it has one,
 * and the text on the plate itself.
 */
#include "net/NameplateBehaviour.h"

#include "platform/field_codec.h"

namespace game {

void NameplateBehaviour::Describe(platform::TypeInfo<NameplateBehaviour>&) {}
PLATFORM_COMPONENT(NameplateBehaviour);

void NameplateBehaviour::Start() {
  if (transform().childCount() > 0) rankSprite = transform().GetChild(0).gameObject().GetComponent<platform::ui::Image>();
  playername = GetComponent<platform::ui::Text>();
}

}  // namespace game
