/*
 * Turns its object by a fixed step per Update, so the spinning speed follows the frame rate.
 */
#include "hud/ReloadingSpriteBehaviour.h"

#include "platform/field_codec.h"

namespace game {

void ReloadingSpriteBehaviour::Describe(platform::TypeInfo<ReloadingSpriteBehaviour>&) {}
PLATFORM_COMPONENT(ReloadingSpriteBehaviour);

void ReloadingSpriteBehaviour::Update() { transform().Rotate(platform::axis::forward, 1); }

}  // namespace game
