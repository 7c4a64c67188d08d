#include "singleplayer/AiSpawner.h"

#include "platform/field_codec.h"

namespace game {

void AiSpawner::Describe(platform::TypeInfo<AiSpawner>&) {}
PLATFORM_COMPONENT(AiSpawner);

}  // namespace game
