#include "vehicles/HelicopterBehaviour.h"

#include "platform/field_codec.h"

namespace game {

void HelicopterBehaviour::Describe(platform::TypeInfo<HelicopterBehaviour>& t) { t.field("teamName", &HelicopterBehaviour::teamName); }
PLATFORM_COMPONENT(HelicopterBehaviour);

}  // namespace game
