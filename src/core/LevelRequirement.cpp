/*
 * Registers the component and makes its Level readable as a named field.
 */
#include "core/LevelRequirement.h"

#include "platform/field_codec.h"

namespace game {

void LevelRequirement::Describe(platform::TypeInfo<LevelRequirement>& t) {
  t.field("Level", &LevelRequirement::Level);
}

PLATFORM_COMPONENT(LevelRequirement);

}  // namespace game
